#include "platform/language.h"

namespace zm {

namespace {

Language g_language = Language::kRussian;

}  // namespace

Language TextLanguage() { return g_language; }

void SetTextLanguage(Language language) { g_language = language; }

std::optional<Language> LanguageNamed(std::string_view code) {
  if (code == "ru") return Language::kRussian;
  if (code == "en") return Language::kEnglish;
  return std::nullopt;
}

}  // namespace zm
