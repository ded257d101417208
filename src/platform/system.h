#pragma once

// Speaker, delay, keyboard, the clock's seed, console and exit, as the game uses them. Every
// wait (key read, key test, delay) first shows the screen if it changed. What is shown and the
// characters read ahead are kept by the installed Graphics (graph.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace zm {

void Sound(uint32_t hz);  // starts a tone; it sounds until the next tone or NoSound
void NoSound();
void Delay(uint32_t ms);

// True when a key is waiting. An extended key counts as two characters: 0, then its scan code.
bool KeyPressed();
// One character, waiting for a key if none is there. A pointer press reads as one key (a
// Space) where any key will do.
uint8_t ReadKey();

// The characters a pointer press stands for now, in order; none drops it.
using PointerReader = std::function<std::vector<uint8_t>(KeyCode pointer)>;
// ReadKey where a pointer press means more than any key: `reader` turns it into characters,
// read from the next call on as if typed; a press that stands for none is dropped and the
// next key read.
uint8_t ReadKey(const PointerReader& reader);

// A value from the clock to seed the game's random numbers with (the headless backend's is
// the seed it was given).
uint64_t ClockSeed();

void ConsoleWriteLine(std::string_view cp866);
std::string ConsoleReadLine();

[[noreturn]] void ExitProcess(int code);

// Shows the screen through the backend if it changed since it was last shown; true when it did.
bool PresentIfChanged();

// Forgets a half-read extended key or pointer press (a fresh run in the same process).
void ResetKeyboard();

// Characters for ReadKey to return before any key of the backend's, as if typed ahead, to
// bring a game back to where it was left. Until the last of them has been read the program
// runs through without waiting, sounding or showing anything; the key read after them shows
// the screen reached and starts the tone that would be sounding. `at_last` is called as the
// last of them is read, before the program acts on it.
void ReplayKeys(const std::vector<uint8_t>& keys, std::function<void()> at_last = {});
// True while characters handed to ReplayKeys remain to be read.
bool Replaying();
// How many of the characters handed to ReplayKeys remain to be read.
std::size_t ReplayLeft();
// Called with every character ReadKey returns, before the program acts on it, except those
// handed to ReplayKeys; an empty function stops the calls.
void SetKeyListener(std::function<void(uint8_t)> listener);

}  // namespace zm
