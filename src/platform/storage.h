#pragma once

// Where the program keeps what must outlive a run: the game being played and the record of
// results. A host supplies one: files under the user's state folder for the window, the
// browser's storage for the page, memory for tests and tools. Every fault comes back as a
// reason in words; none is fatal, so a full disk or a blocked storage never stops play.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zm {

class Storage {
 public:
  virtual ~Storage() = default;

  // The text kept under `name` ("game", "record"); nullopt when there is none, or on a fault,
  // with `error` saying which (empty when there simply is none).
  virtual std::optional<std::string> Load(std::string_view name, std::string& error) = 0;
  // Keeps `text` under `name` whole or not at all: a reader, even after the process is killed
  // half-way, finds the old text or the new one. False, with a reason, on a fault.
  virtual bool Store(std::string_view name, std::string_view text, std::string& error) = 0;
  // Forgets `name`; true when it is gone (or never was).
  virtual bool Remove(std::string_view name, std::string& error) = 0;

  // Runs `update` on the text under `name` (nullopt when none) and keeps what it returns
  // (nullopt: removes it), with no other program's update in between. False, with a reason,
  // when it could not read or keep.
  using Update = std::function<std::optional<std::string>(const std::optional<std::string>&)>;
  virtual bool Change(std::string_view name, const Update& update, std::string& error);

  // Makes this run the only one that keeps `name` for as long as it lives. False, with a
  // reason, when another run (a second window, another tab) already holds it: this run then
  // leaves `name` alone.
  virtual bool Claim(std::string_view name, std::string& error) = 0;

  // Tells the player something about what is kept (a fault, a game that could not come back),
  // once and plainly: a line on the console in the window, a note in the page.
  virtual void Tell(std::string_view utf8) = 0;
};

// Everything in memory; for tests and tools. A name in `failing` fails every operation on it
// with that reason, as a full disk or a blocked storage would.
class MemoryStorage : public Storage {
 public:
  std::optional<std::string> Load(std::string_view name, std::string& error) override;
  bool Store(std::string_view name, std::string_view text, std::string& error) override;
  bool Remove(std::string_view name, std::string& error) override;
  bool Claim(std::string_view name, std::string& error) override;
  void Tell(std::string_view utf8) override { told.emplace_back(utf8); }

  std::map<std::string, std::string, std::less<>> texts;
  std::map<std::string, std::string, std::less<>> failing;
  std::set<std::string, std::less<>> held_elsewhere;  // names another run has claimed
  std::vector<std::string> told;
};

}  // namespace zm
