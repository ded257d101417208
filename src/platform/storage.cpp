#include "platform/storage.h"

namespace zm {

bool Storage::Change(std::string_view name, const Update& update, std::string& error) {
  error.clear();
  const std::optional<std::string> old = Load(name, error);
  if (!error.empty()) return false;
  const std::optional<std::string> text = update(old);
  return text ? Store(name, *text, error) : Remove(name, error);
}

namespace {

bool Fails(const MemoryStorage& s, std::string_view name, std::string& error) {
  const auto it = s.failing.find(name);
  if (it == s.failing.end()) return false;
  error = it->second;
  return true;
}

}  // namespace

std::optional<std::string> MemoryStorage::Load(std::string_view name, std::string& error) {
  error.clear();
  if (Fails(*this, name, error)) return std::nullopt;
  const auto it = texts.find(name);
  if (it == texts.end()) return std::nullopt;
  return it->second;
}

bool MemoryStorage::Store(std::string_view name, std::string_view text, std::string& error) {
  error.clear();
  if (Fails(*this, name, error)) return false;
  texts.insert_or_assign(std::string(name), std::string(text));
  return true;
}

bool MemoryStorage::Remove(std::string_view name, std::string& error) {
  error.clear();
  if (Fails(*this, name, error)) return false;
  if (const auto it = texts.find(name); it != texts.end()) texts.erase(it);
  return true;
}

bool MemoryStorage::Claim(std::string_view name, std::string& error) {
  error.clear();
  if (!held_elsewhere.contains(name)) return true;
  error = "another game is keeping it";
  return false;
}

}  // namespace zm
