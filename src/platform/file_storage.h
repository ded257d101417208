#pragma once

// Kept texts as files of one folder, each written to a temporary file and renamed into place,
// so a reader (or the next run after a kill) finds the old text or the new one, never half of
// one. Locks are the system's advisory file locks, which end with the process that holds them.

#include <string>

#include "platform/storage.h"

namespace zm {

class FileStorage : public Storage {
 public:
  // Texts live in `folder`, made (with its parents) at the first write.
  explicit FileStorage(std::string folder);
  ~FileStorage() override;
  FileStorage(const FileStorage&) = delete;
  FileStorage& operator=(const FileStorage&) = delete;

  // $XDG_STATE_HOME/zemmat, or ~/.local/state/zemmat where that is unset or not an absolute
  // path; empty when neither can be told.
  static std::string DefaultFolder();

  const std::string& folder() const { return folder_; }

  std::optional<std::string> Load(std::string_view name, std::string& error) override;
  bool Store(std::string_view name, std::string_view text, std::string& error) override;
  bool Remove(std::string_view name, std::string& error) override;
  bool Change(std::string_view name, const Update& update, std::string& error) override;
  bool Claim(std::string_view name, std::string& error) override;
  // A line on the standard error, "zemmat: " first.
  void Tell(std::string_view utf8) override;

 private:
  std::string Path(std::string_view name) const;
  bool MakeFolder(std::string& error);
  int OpenLock(std::string_view name, std::string& error);
  void RemoveStale(std::string_view name);

  std::string folder_;
  std::vector<int> held_;  // the locks of names this run has claimed
};

}  // namespace zm
