#include "host/web/web_storage.h"

#include <emscripten.h>

#include <string>

// Module.storage (see web/kept.js): load(name), store(name, text), remove(name) and
// claim(name) each return {text, error}, error null on success, text null where nothing is
// kept; tell(text) shows a note. The page's script writes the result here in two steps, as
// the module cannot take a string from JavaScript by itself: the call leaves it in
// Module.storageText and says what it is, then the text is copied into the module's memory.
// clang-format off
EM_JS(int, JsStorageCall, (const char* what, const char* name, const char* text, int size), {
  const storage = Module['storage'];
  if (!storage) {
    Module.storageText = 'the page keeps nothing';
    return -1;
  }
  const r = storage[UTF8ToString(what)](UTF8ToString(name),
                                        text ? UTF8ToString(text, size) : null);
  Module.storageText = r.error !== null ? r.error : r.text !== null ? r.text : "";
  return r.error !== null ? -1 : r.text !== null ? 1 : 0;
});

EM_JS(int, JsStorageTextSize, (), { return lengthBytesUTF8(Module.storageText); });

EM_JS(void, JsStorageTextCopy, (char* out, int size), {
  stringToUTF8(Module.storageText, out, size);
  Module.storageText = "";
});

EM_JS(void, JsStorageTell, (const char* text), {
  if (Module['storage']) Module['storage']['tell'](UTF8ToString(text));
});
// clang-format on

namespace zm {

namespace {

enum Outcome { kFault = -1, kNone = 0, kText = 1 };

std::string TakeText() {
  std::string text(static_cast<size_t>(JsStorageTextSize()), '\0');
  // stringToUTF8 ends what it writes with a zero, which std::string has room for.
  JsStorageTextCopy(text.data(), static_cast<int>(text.size()) + 1);
  return text;
}

// `text` only for a store; what comes back (a kept text, or the reason of a fault) in `got`.
int Call(const char* what, std::string_view name, const std::string_view* text, std::string& got,
         std::string& error) {
  error.clear();
  const std::string n(name);
  const char* bytes = text == nullptr ? nullptr : text->empty() ? "" : text->data();
  const int size = text == nullptr ? 0 : static_cast<int>(text->size());
  const int outcome = JsStorageCall(what, n.c_str(), bytes, size);
  got = TakeText();
  if (outcome == kFault) error = got.empty() ? "the browser's storage failed" : got;
  return outcome;
}

}  // namespace

std::optional<std::string> WebStorage::Load(std::string_view name, std::string& error) {
  std::string got;
  if (Call("load", name, nullptr, got, error) != kText) return std::nullopt;
  return got;
}

bool WebStorage::Store(std::string_view name, std::string_view text, std::string& error) {
  std::string got;
  return Call("store", name, &text, got, error) != kFault;
}

bool WebStorage::Remove(std::string_view name, std::string& error) {
  std::string got;
  return Call("remove", name, nullptr, got, error) != kFault;
}

bool WebStorage::Claim(std::string_view name, std::string& error) {
  std::string got;
  return Call("claim", name, nullptr, got, error) != kFault;
}

void WebStorage::Tell(std::string_view utf8) { JsStorageTell(std::string(utf8).c_str()); }

}  // namespace zm
