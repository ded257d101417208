// The real game in its SDL window, steered into one phase and closed there: a test-only build
// of the program that types the keys a player would to reach the phase, fixes the rolls, and
// at the first wait of the phase asks the window to close the way a window manager does.
//   zemmat_phase_game PHASE CLOSE_WINDOW_PROGRAM
// PHASE: title, computer, human, help, jingle, verdict. Prints "close sent <ns>" (realtime
// clock) once the request is queued; any wait the game starts after that is printed too, so a
// close that did not end the game in the wait where it arrived shows on stdout.
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "draw/table.h"
#include "host/sdl/sdl_backend.h"
#include "platform/backend.h"
#include "rules/game_state.h"
#include "rules/observer.h"
#include "shell/shell.h"

extern char** environ;

namespace {

using zm::KeyCode;

enum class Wait { kKeyTest, kKeyRead, kSleep };

constexpr KeyCode kF1 = zm::kExtendedKey | zm::scan::kF1;

struct Phase {
  const char* name;
  std::vector<KeyCode> keys;  // typed before the phase: two end the title
  std::pair<uint8_t, uint8_t> roll;
  Wait close_in;
  uint32_t min_sleep_ms;  // for kSleep: the first sleep at least this long
  bool near_end;          // the computer bears off its last checker with its first die
};

const Phase kPhases[] = {
    // The title's first key test, while the ellipses are drawn.
    {"title", {}, {3, 5}, Wait::kKeyTest, 0, false},
    // The computer rolls a double; its trill is the turn's first wait.
    {"computer", {' ', ' '}, {2, 2}, Wait::kSleep, 0, false},
    // The human's key loop, waiting for the first key of the turn.
    {"human", {' ', ' '}, {3, 5}, Wait::kKeyRead, 0, false},
    // The help window, waiting for the key that closes it.
    {"help", {' ', ' ', kF1}, {3, 5}, Wait::kKeyRead, 0, false},
    // Tab at the first move: the rising jingle.
    {"jingle", {' ', ' ', '\t'}, {3, 5}, Wait::kSleep, 0, false},
    // The verdict is up and the melody over: the two-second pause.
    {"verdict", {' ', ' '}, {1, 2}, Wait::kSleep, 2000, true},
};

const char* WaitName(Wait w) {
  return w == Wait::kKeyTest ? "key test" : w == Wait::kKeyRead ? "key read" : "sleep";
}

// Every roll is the phase's; the near-end position is laid out at the computer's first roll.
class PhaseObserver : public zm::GameObserver {
 public:
  // Lays the position out on `game`, the record the rolls are for.
  PhaseObserver(const Phase& phase, zm::GameState& game) : phase_(phase), game_(game) {}
  void OnRawRoll(const zm::GameState&, uint8_t& die1, uint8_t& die2) override {
    die1 = phase_.roll.first;
    die2 = phase_.roll.second;
    zm::GameState& g = game_;
    if (!phase_.near_end || g.CurrentPlayer != zm::kComputer) return;
    g.PointOwner = {};
    g.PointCount = {};
    g.PointOwner[1][1] = zm::kHuman;
    g.PointCount[1][1] = 15;
    g.PointOwner[1][12] = zm::kComputer;  // the last of its home quarter: a 1 bears it off
    g.PointCount[1][12] = 1;
    g.Remaining[zm::kComputer] = 1;
    g.CanBearOff[zm::kComputer] = true;
    g.HomeReached[zm::kComputer] = true;
  }

 private:
  const Phase& phase_;
  zm::GameState& game_;
};

class PhaseBackend : public zm::Backend {
 public:
  PhaseBackend(const Phase& phase, const char* close_window)
      : phase_(phase), keys_(phase.keys.begin(), phase.keys.end()), close_window_(close_window) {}

  int OpenDisplay() override { return sdl_.OpenDisplay(); }
  void CloseDisplay() override { sdl_.CloseDisplay(); }
  void Present(const zm::Screen& screen) override { sdl_.Present(screen); }
  bool KeyWaiting() override {
    if (!keys_.empty()) {
      sdl_.KeyWaiting();  // window events still count
      return true;
    }
    Waiting(Wait::kKeyTest, 0);
    const bool waiting = sdl_.KeyWaiting();
    Survived();
    return waiting;
  }
  KeyCode ReadKey() override {
    if (!keys_.empty()) {
      sdl_.KeyWaiting();
      const KeyCode key = keys_.front();
      keys_.pop_front();
      return key;
    }
    Waiting(Wait::kKeyRead, 0);
    const KeyCode key = sdl_.ReadKey();
    Survived();
    return key;
  }
  void SleepMs(uint32_t ms, bool after_present) override {
    if (keys_.empty()) Waiting(Wait::kSleep, ms);
    sdl_.SleepMs(ms, after_present);
    if (keys_.empty()) Survived();
  }
  void Speaker(uint32_t hz) override { sdl_.Speaker(hz); }
  uint64_t ClockSeed() override { return 1; }
  void WriteConsoleLine(std::string_view cp866) override { sdl_.WriteConsoleLine(cp866); }
  std::string ReadConsoleLine() override { return sdl_.ReadConsoleLine(); }
  [[noreturn]] void Exit(int code) override { sdl_.Exit(code); }

 private:
  void Waiting(Wait kind, uint32_t ms) {
    if (sent_) {
      std::printf("wait after close: %s %u\n", WaitName(kind), ms);
      std::fflush(stdout);
      return;
    }
    if (kind != phase_.close_in || ms < phase_.min_sleep_ms) return;
    SendClose();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    std::printf("close sent %lld in %s %u\n",
                static_cast<long long>(std::chrono::nanoseconds(now).count()), WaitName(kind), ms);
    std::fflush(stdout);
    sent_ = true;
  }
  void Survived() {
    if (!sent_ || survived_) return;
    survived_ = true;
    std::printf("survived the close\n");
    std::fflush(stdout);
  }
  // Runs the close program to its end, so the request is queued before the game goes on.
  void SendClose() {
    char* argv[] = {const_cast<char*>(close_window_), const_cast<char*>("Zemmat"), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, close_window_, nullptr, nullptr, argv, environ) != 0 ||
        waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::printf("could not send the close\n");
      std::fflush(stdout);
    }
  }

  const Phase& phase_;
  std::deque<KeyCode> keys_;
  const char* close_window_;
  zm::SdlBackend sdl_{zm::SdlOptions{640, 480}};
  bool sent_ = false;
  bool survived_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zemmat_phase_game PHASE CLOSE_WINDOW_PROGRAM\n");
    return 2;
  }
  for (const Phase& phase : kPhases) {
    if (std::strcmp(argv[1], phase.name) != 0) continue;
    static PhaseBackend backend(phase, argv[2]);
    static zm::Table table;
    static PhaseObserver observer(phase, table.state);
    zm::SetBackend(&backend);
    table.observer = &observer;
    zm::RunProgram(table);
  }
  std::fprintf(stderr, "unknown phase %s\n", argv[1]);
  return 2;
}
