#pragma once

// What the page keeps between visits, in the browser's storage (localStorage). The page's
// script (web/kept.js) does the storing and hands the module its hooks as Module.storage:
// every access there may throw (a private window blocks the storage, a full one refuses a
// write), and comes back here as a reason in words, so play goes on without it.

#include "platform/storage.h"

namespace zm {

class WebStorage : public Storage {
 public:
  std::optional<std::string> Load(std::string_view name, std::string& error) override;
  bool Store(std::string_view name, std::string_view text, std::string& error) override;
  bool Remove(std::string_view name, std::string& error) override;
  // The newest run to claim a name keeps it: an older tab finds out at its next write, which
  // then fails, and leaves the newer tab's game alone.
  bool Claim(std::string_view name, std::string& error) override;
  // A note under the game's screen, in the page's language where the page knows the words.
  void Tell(std::string_view utf8) override;
};

}  // namespace zm
