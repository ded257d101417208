#include "host/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/cp866.h"
#include "platform/graph.h"
#include "host/key_table.h"

// The page hands the module its canvas and these hooks (see web/index.html):
//   speaker(hz, ms)   a tone change the program made at `ms` on its own clock (NowMs)
//   keyWait(waiting)  the program blocks in a key read with nothing queued, or stops doing so
//   keyRead()         the program took a key
//   end(code)         the program has ended; the module never runs again
//   fullscreen()      Alt+Enter was pressed

// A desynchronized canvas sends its frames to the display straight from the page's thread,
// without a commit to the page's compositor each time: at the title's 60 presents a second
// that compositor's work is most of what a frame costs. What is drawn is the same.
// clang-format off
EM_JS(int, JsOpenCanvas, (), {
  const canvas = Module['canvas'];
  Module.ctx2d = canvas && canvas.getContext('2d', {alpha: false, desynchronized: true});
  return Module.ctx2d ? 1 : 0;
});

EM_JS(void, JsCanvasSize, (int* w, int* h), {
  HEAP32[w >> 2] = Module['canvas'].width;
  HEAP32[h >> 2] = Module['canvas'].height;
});

EM_JS(void, JsPut, (const void* rgba, int x, int y, int w, int h), {
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, w * h * 4);
  Module.ctx2d.putImageData(new ImageData(bytes, w, h), x, y);
});

EM_JS(void, JsSpeaker, (uint32_t hz, double ms), { Module['speaker'](hz, ms); });

EM_ASYNC_JS(void, JsWaitForKey, (), {
  Module['keyWait'](true);
  await new Promise(resolve => { Module.wakeKey = resolve; });
  Module['keyWait'](false);
});

EM_JS(void, JsWakeKeyWait, (), {
  const wake = Module.wakeKey;
  Module.wakeKey = null;
  if (wake) wake();
});

EM_JS(void, JsKeyRead, (), { Module['keyRead'](); });

EM_JS(void, JsFullscreen, (), { Module['fullscreen'](); });

EM_JS(void, JsLog, (const char* text), { console.log(UTF8ToString(text)); });

// The run is over: nothing resumes the program after this, and the page drops the module.
EM_ASYNC_JS(void, JsEnd, (int code), {
  Module['end'](code);
  await new Promise(() => {});
});
// clang-format on

namespace zm {

namespace {

// The keyboard buffer of the old machine held 15 keys; further presses were dropped.
constexpr size_t kKeyQueue = 15;
// How far the program's clock may fall behind performance.now(). Less than the page places
// tone changes ahead of the audio clock, so a change is never scheduled in the past.
constexpr double kMaxLagMs = 15;

// KeyboardEvent.code names the key's position; the table wants its USB usage number.
struct CodeName {
  std::string_view code;
  int usage;
};
constexpr CodeName kCodes[] = {
    {"Enter", usb::kReturn},
    {"Escape", usb::kEscape},
    {"Backspace", usb::kBackspace},
    {"Tab", usb::kTab},
    {"Space", usb::kSpace},
    {"Minus", usb::kMinus},
    {"Equal", usb::kEquals},
    {"BracketLeft", usb::kLeftBracket},
    {"BracketRight", usb::kRightBracket},
    {"Backslash", usb::kBackslash},
    {"Semicolon", usb::kSemicolon},
    {"Quote", usb::kApostrophe},
    {"Backquote", usb::kGrave},
    {"Comma", usb::kComma},
    {"Period", usb::kPeriod},
    {"Slash", usb::kSlash},
    {"Insert", usb::kInsert},
    {"Home", usb::kHome},
    {"PageUp", usb::kPageUp},
    {"Delete", usb::kDelete},
    {"End", usb::kEnd},
    {"PageDown", usb::kPageDown},
    {"ArrowRight", usb::kRight},
    {"ArrowLeft", usb::kLeft},
    {"ArrowDown", usb::kDown},
    {"ArrowUp", usb::kUp},
    {"NumpadDivide", usb::kKpDivide},
    {"NumpadMultiply", usb::kKpMultiply},
    {"NumpadSubtract", usb::kKpMinus},
    {"NumpadAdd", usb::kKpPlus},
    {"NumpadEnter", usb::kKpEnter},
    {"NumpadDecimal", usb::kKpPeriod},
    {"IntlBackslash", usb::kNonUsBackslash},
};

// The number after `prefix` in `code` ("F" "12", "Digit" "0"), or -1.
int NumberAfter(std::string_view code, std::string_view prefix) {
  if (!code.starts_with(prefix) || code.size() == prefix.size() || code.size() > prefix.size() + 2)
    return -1;
  int n = 0;
  for (const char c : code.substr(prefix.size())) {
    if (c < '0' || c > '9') return -1;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The USB usage number of the key at `code`, or 0 for a key the table does not know.
int UsageOf(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z')
    return usb::kA + (code[3] - 'A');
  if (const int d = NumberAfter(code, "Digit"); d >= 0 && d <= 9)
    return d == 0 ? usb::k0 : usb::k1 + d - 1;
  if (const int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return usb::kF1 + f - 1;
  if (const int d = NumberAfter(code, "Numpad"); d >= 0 && d <= 9)
    return d == 0 ? usb::kKp0 : usb::kKp1 + d - 1;
  for (const CodeName& c : kCodes) {
    if (c.code == code) return c.usage;
  }
  return 0;
}

// The case of the letter the layout typed (KeyboardEvent.key): 1 capital, -1 small, 0 not a
// Latin or Cyrillic letter. The event does not tell Caps Lock apart, but the letter does.
int LetterCase(std::string_view key) {
  const auto b = [&](size_t i) { return static_cast<unsigned char>(key[i]); };
  if (key.size() == 1) {
    if (b(0) >= 'A' && b(0) <= 'Z') return 1;
    if (b(0) >= 'a' && b(0) <= 'z') return -1;
  } else if (key.size() == 2) {  // UTF-8 of А..Я and Ё, а..я and ё
    if ((b(0) == 0xD0 && b(1) >= 0x90 && b(1) <= 0xAF) || (b(0) == 0xD0 && b(1) == 0x81)) return 1;
    if ((b(0) == 0xD0 && b(1) >= 0xB0) || (b(0) == 0xD1 && (b(1) <= 0x8F || b(1) == 0x91)))
      return -1;
  }
  return 0;
}

bool IsKeypadDigit(int usage) {
  return (usage >= usb::kKp1 && usage <= usb::kKp0) || usage == usb::kKpPeriod;
}

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* backend) {
  return static_cast<WebBackend*>(backend)->OnKey(e->code, e->key, e->shiftKey, e->altKey,
                                                  e->ctrlKey, e->metaKey, e->repeat);
}

}  // namespace

WebBackend::WebBackend(WebOptions options)
    : options_(std::move(options)), script_(options_.keys.begin(), options_.keys.end()) {}

int WebBackend::OpenDisplay() {
  if (!JsOpenCanvas()) return grNotDetected;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
  open_ = true;
  return grOk;
}

// The page keeps the last screen on show after the program ends.
void WebBackend::CloseDisplay() {}

void WebBackend::Present(const Screen& screen) { presenter_.Present(screen); }

bool WebBackend::OnKey(const char* code, const char* key, bool shift, bool alt, bool ctrl,
                       bool meta, bool repeat) {
  const int usage = UsageOf(code);
  if (alt && (usage == usb::kReturn || usage == usb::kKpEnter)) {
    if (!repeat) JsFullscreen();
    return true;  // the page's key, not the game's
  }
  // Reload, new tab, copy and the like stay the browser's.
  if (ctrl || meta) return false;
  KeyModifiers mods;
  mods.shift = shift;
  if (usage >= usb::kA && usage <= usb::kZ) {
    const int letter_case = LetterCase(key);
    mods.caps_lock = letter_case != 0 && (letter_case > 0) != shift;
  }
  if (IsKeypadDigit(usage)) {
    const std::string_view typed = key;
    mods.num_lock = typed.size() == 1 && typed[0] != ' ' && std::strchr("0123456789.,", typed[0]);
  }
  const KeyCode k = TranslateKey(usage, mods);
  if (k == 0) return false;
  if (keys_.size() < kKeyQueue) keys_.push_back(k);
  JsWakeKeyWait();
  return true;  // Tab keeps the focus, F1 opens no help, arrows and Space do not scroll
}

bool WebBackend::KeyWaiting() {
  presenter_.Interrupt();
  // A loop of key tests must not hold up the page: its keys arrive only between our calls.
  if (emscripten_get_now() - last_yield_ms_ >= Presenter::kFrameMs) {
    emscripten_sleep(0);
    last_yield_ms_ = emscripten_get_now();
  }
  return !script_.empty() || !keys_.empty();
}

KeyCode WebBackend::ReadKey() {
  presenter_.Interrupt();
  while (script_.empty() && keys_.empty()) JsWaitForKey();
  last_yield_ms_ = emscripten_get_now();
  lag_ms_ = 0;  // a key ends any timing; the program's clock catches up with the real one
  std::deque<KeyCode>& from = script_.empty() ? keys_ : script_;
  const KeyCode key = from.front();
  from.pop_front();
  JsKeyRead();
  return key;
}

double WebBackend::ProgramNow() const { return emscripten_get_now() - lag_ms_; }

uint64_t WebBackend::NowMs() { return static_cast<uint64_t>(ProgramNow()); }

void WebBackend::SleepMs(uint32_t ms) { WaitUntil(presenter_.DelayStart() + ms); }

void WebBackend::WaitUntil(uint64_t ms) {
  for (double now = ProgramNow(); now < ms; now = ProgramNow()) {
    emscripten_sleep(static_cast<unsigned>(std::ceil(ms - now)));
  }
  // However late the browser's timer woke us, the program goes on as if on time, by up to
  // kMaxLagMs in all: under a heavy load the clock keeps the real pace, no further behind.
  lag_ms_ = std::min(emscripten_get_now() - static_cast<double>(ms), kMaxLagMs);
  last_yield_ms_ = emscripten_get_now();
}

void WebBackend::Speaker(uint32_t hz) {
  presenter_.Interrupt();
  JsSpeaker(hz, ProgramNow());
}

uint64_t WebBackend::ClockSeed() {
  if (options_.seed) return *options_.seed;
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  return static_cast<uint64_t>(wall) ^ static_cast<uint64_t>(emscripten_get_now() * 1000);
}

void WebBackend::WriteConsoleLine(std::string_view cp866) { JsLog(Cp866ToUtf8(cp866).c_str()); }

// There is no one to type a line in a page.
std::string WebBackend::ReadConsoleLine() { return {}; }

void WebBackend::Exit(int code) {
  emscripten_html5_remove_all_event_listeners();
  JsEnd(code);
  std::abort();  // JsEnd never returns
}

void WebBackend::Size(int& w, int& h) {
  if (open_) JsCanvasSize(&w, &h);  // else nothing to paint on yet
}

void WebBackend::Copy(const Scaler& picture, Damage d) {
  // The scaler's 0xAARRGGBB words are B G R A in memory; the canvas wants R G B A.
  rgba_.resize(static_cast<size_t>(d.w) * d.h * 4);
  uint8_t* out = rgba_.data();
  const int stride = picture.Width();
  for (int y = d.y; y < d.y + d.h; ++y) {
    const uint32_t* row = picture.Pixels().data() + static_cast<size_t>(y) * stride + d.x;
    for (int x = 0; x < d.w; ++x, out += 4) {
      const uint32_t p = row[x];
      out[0] = static_cast<uint8_t>(p >> 16);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p);
      out[3] = 0xFF;
    }
  }
  JsPut(rgba_.data(), d.x, d.y, d.w, d.h);
}

}  // namespace zm
