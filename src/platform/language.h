#pragma once

// The language of every text the game draws or prints. Russian is the game as it always was;
// English is there for players who read no Russian, and only when they ask for it. Nothing
// but the words changes with it: the places, fonts, colours and every random draw stay.

#include <optional>
#include <string_view>

namespace zm {

enum class Language { kRussian, kEnglish };

Language TextLanguage();  // Russian until set
void SetTextLanguage(Language language);

// "ru" or "en"; anything else is no language of ours.
std::optional<Language> LanguageNamed(std::string_view code);

// The text of the current language.
template <class T>
const T& InLanguage(const T& russian, const T& english) {
  return TextLanguage() == Language::kEnglish ? english : russian;
}

}  // namespace zm
