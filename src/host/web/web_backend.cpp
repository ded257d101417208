#include "host/web/web_backend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "host/key_table.h"
#include "host/pointer.h"
#include "platform/cp866.h"
#include "platform/graph.h"

// The page hands the module its canvas and these hooks (see web/index.html):
//   speaker(hz, ms)   a tone change the program made at `ms` on its own clock
//   wait(until, max)  the program sleeps until `until` on its clock, and on waking lets its
//                     clock fall behind by `max` ms at most
//   lag(ms)           the program runs, its clock `ms` behind performance.now() less awayMs()
//   keyWait(waiting)  the program blocks in a key read with nothing queued, or stops doing so
//   keyRead()         the program took a key
//   end(code)         the program has ended; the module never runs again
//   awayMs()          how long the page has been hidden or frozen since it opened, in ms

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

EM_JS(void, JsWait, (double until, double max_lag), { Module['wait'](until, max_lag); });

EM_JS(void, JsLag, (double ms), { Module['lag'](ms); });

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

EM_JS(double, JsAwayMs, (), { return Module['awayMs'](); });

EM_JS(int, JsAway, (), { return Module['away']() ? 1 : 0; });

EM_ASYNC_JS(void, JsWaitForReturn, (), { await Module['whenBack'](); });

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
// tone changes ahead of the audio clock (50 ms), so a change is never scheduled in the past; a
// browser busy with other pages wakes its timers 30 ms late and more.
constexpr double kMaxLagMs = 45;

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* e, void* backend) {
  PageKey press;
  press.code = e->code;
  press.key = e->key;
  press.shift = e->shiftKey;
  press.alt = e->altKey;
  press.ctrl = e->ctrlKey;
  press.meta = e->metaKey;
  return static_cast<WebBackend*>(backend)->OnKey(TranslatePageKey(press));
}

}  // namespace

WebBackend::WebBackend(WebOptions options)
    : options_(std::move(options)),
      script_(options_.keys.begin(), options_.keys.end()),
      calm_title_(options_.calm_title) {
  presenter_.Picture().SetColours(Colours(options_.palette));
}

int WebBackend::OpenDisplay() {
  if (!JsOpenCanvas()) return grNotDetected;
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, OnKeyDown);
  open_ = true;
  return grOk;
}

// The page keeps the last screen on show after the program ends.
void WebBackend::CloseDisplay() {}

void WebBackend::Present(const Screen& screen) {
  // A calm title's circles are drawn unseen, and the screen is shown as they leave it.
  if (calm_title_) return;
  presenter_.Present(screen);
}

bool WebBackend::OnKey(KeyCode k) {
  if (k == 0) return false;  // the page's or the browser's
  EndScript();               // the player takes over from the address's keys
  if (keys_.size() < kKeyQueue) keys_.push_back(k);
  JsWakeKeyWait();
  return true;  // Tab keeps the focus, F1 opens no help, arrows and Space do not scroll
}

void WebBackend::OnPointer(double x, double y) {
  OnKey(PointerKeyAt(presenter_.Picture().Rect(), x, y));
}

bool WebBackend::KeyWaiting() {
  // A loop of key tests must not hold up the page: its keys arrive only between our calls.
  if (emscripten_get_now() - last_yield_ms_ >= Presenter::kFrameMs) {
    emscripten_sleep(0);
    last_yield_ms_ = emscripten_get_now();
  }
  return !script_.empty() || !keys_.empty();
}

KeyCode WebBackend::ReadKey() {
  if (options_.announcer != nullptr) options_.announcer->KeyWanted();
  while (script_.empty() && keys_.empty()) JsWaitForKey();
  last_yield_ms_ = emscripten_get_now();
  lag_ms_ = 0;  // a key ends any timing; the program's clock catches up with the real one
  JsLag(lag_ms_);
  std::deque<KeyCode>& from = script_.empty() ? keys_ : script_;
  const KeyCode key = from.front();
  from.pop_front();
  JsKeyRead();
  if (options_.announcer != nullptr) options_.announcer->KeyTaken(key);
  return key;
}

double WebBackend::ClockNow() const { return emscripten_get_now() - JsAwayMs(); }

double WebBackend::ProgramNow() const { return ClockNow() - lag_ms_; }

void WebBackend::SleepMs(uint32_t ms, bool after_present) {
  WaitUntil(presenter_.DelayStart(after_present) + ms);
}

void WebBackend::WaitUntil(uint64_t ms) {
  // A page that goes away while the timer is due but not yet run must silence the tone where
  // this wait ends, not where the real clock stands, as the program will place its next change
  // there.
  JsWait(static_cast<double>(ms), kMaxLagMs);
  for (double now = ProgramNow(); now < ms; now = ProgramNow()) {
    emscripten_sleep(static_cast<unsigned>(std::ceil(ms - now)));
  }
  // However late the browser's timer woke us, the program goes on as if on time, by up to
  // kMaxLagMs in all: under a heavy load the clock keeps the real pace, no further behind.
  lag_ms_ = std::min(ClockNow() - static_cast<double>(ms), kMaxLagMs);
  // The page silences a tone where the program's clock stands when the page goes away, and
  // places the rest of it from there on return: it must know that clock between tone changes
  // too, or the program's next change can fall before the rest has started.
  JsLag(lag_ms_);
  last_yield_ms_ = emscripten_get_now();
}

void WebBackend::Speaker(uint32_t hz) {
  // The circles' tones rise with the circles, and are left out with them; the title's first
  // silence is the end of the circles.
  if (calm_title_) {
    calm_title_ = hz != 0;
    return;
  }
  // Away, the program's clock stands still, which holds the program at its next delay or
  // frame; but a frame already overdue when the page went away passes without a wait, and the
  // tone set after it would end at the next one at the same standing time: it would never
  // sound. The program waits for the page's return here as well.
  while (JsAway()) JsWaitForReturn();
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
