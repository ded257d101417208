#pragma once

// Speaker, delay, keyboard, random numbers, console and exit, as the game uses them. Every
// wait (key read, key test, delay) first shows the screen if it changed. What is shown and the
// characters read ahead are kept by the installed Graphics (graph.h).

#include <cstdint>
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
using PointerReader = std::vector<uint8_t> (*)(KeyCode pointer);
// ReadKey where a pointer press means more than any key: `reader` turns it into characters,
// read from the next call on as if typed; a press that stands for none is dropped and the
// next key read.
uint8_t ReadKey(PointerReader reader);

// Seeds the generator from the backend's clock.
void Randomize();
// Seeds the generator with a known value (tests, the headless runner).
void RandSeed(uint64_t seed);
// A uniform integer 0..n-1 (0 when n is 0).
uint32_t Random(uint32_t n);

// The generator under Random: splitmix64, small, fast, and the same sequence on every machine
// for a given seed. Advances `state` and gives its next 64 bits.
inline uint64_t SplitMix64(uint64_t& state) {
  uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

void ConsoleWriteLine(std::string_view cp866);
std::string ConsoleReadLine();

[[noreturn]] void ExitProcess(int code);

// Shows the screen through the backend if it changed since it was last shown; true when it did.
bool PresentIfChanged();

// Forgets a half-read extended key or pointer press (a fresh run in the same process).
void ResetKeyboard();

}  // namespace zm
