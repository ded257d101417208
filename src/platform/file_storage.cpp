/*
 * Keeps each named text as a file of its own in one folder, which is made when something is first
 * stored or locked. Store writes a temporary file and renames it over the old one, so a reader
 * finds the old text or the new, not a mixture. Change and Claim take a flock on a separate lock
 * file, Change for one update and Claim until the object is destroyed, and both sweep up stale
 * temporary files once they hold it.
 */
#include "platform/file_storage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace zm {

namespace {

// More than any kept text grows to; a larger file is not one of ours.
constexpr std::size_t kLargest = 1 << 20;

std::string Reason(int error) { return std::strerror(error); }

// One write may take only part of the text, so the rest is offered again; on false, errno still
// holds the cause for Store.
bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

FileStorage::FileStorage(std::string folder) : folder_(std::move(folder)) {}

// Closing a descriptor drops its flock, so the names claimed here become free for another run.
FileStorage::~FileStorage() {
  for (const int fd : held_) close(fd);
}

// A relative path counts as unset. HOME=/home/u alone gives /home/u/.local/state/zemmat; with
// neither variable usable the result is empty, which MakeFolder refuses.
std::string FileStorage::DefaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state != nullptr && state[0] == '/') return std::string(state) + "/zemmat";
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/zemmat";
  return {};
}

std::string FileStorage::Path(std::string_view name) const {
  return folder_ + "/" + std::string(name);
}

bool FileStorage::MakeFolder(std::string& error) {
  if (folder_.empty()) {
    error = "no folder to keep it in (neither XDG_STATE_HOME nor HOME is set)";
    return false;
  }
  // Each parent in turn, as mkdir -p: only the user reads what is kept.
  for (std::size_t slash = 1; slash != std::string::npos;) {
    // For /home/u/x the parts are /home, /home/u and, once find returns npos, the whole path.
    slash = folder_.find('/', slash + 1);
    const std::string part = folder_.substr(0, slash);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      error = "cannot make " + part + ": " + Reason(errno);
      return false;
    }
  }
  struct stat st {};
  // mkdir reports EEXIST for a plain file of that name too, so the last part is checked to be a
  // folder.
  if (stat(folder_.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder_ + " is not a folder";
    return false;
  }
  return true;
}

std::optional<std::string> FileStorage::Load(std::string_view name, std::string& error) {
  error.clear();
  const std::string path = Path(name);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Nothing kept is not a failure: nullopt with an empty error says so, while a reason in error
    // means the text could not be read.
    if (errno != ENOENT && errno != ENOTDIR) error = "cannot read " + path + ": " + Reason(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) error = "cannot read " + path + ": " + Reason(errno);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (text.size() > kLargest) {
      error = path + " is far larger than anything kept";
      break;
    }
  }
  close(fd);
  if (!error.empty()) return std::nullopt;
  return text;
}

bool FileStorage::Store(std::string_view name, std::string_view text, std::string& error) {
  error.clear();
  if (!MakeFolder(error)) return false;
  const std::string path = Path(name);
  // In the same folder, since rename cannot cross file systems; the process id keeps two runs from
  // writing one temporary file.
  const std::string temporary = path + ".new-" + std::to_string(getpid());
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot write in " + folder_ + ": " + Reason(errno);
    return false;
  }
  // On the disk before it takes the old one's place, so not even a power cut leaves half.
  bool ok = WriteAll(fd, text) && fsync(fd) == 0;
  // Saved now, because close may overwrite errno.
  int failure = errno;
  if (close(fd) != 0 && ok) ok = false, failure = errno;
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) ok = false, failure = errno;
  if (!ok) {
    unlink(temporary.c_str());
    error = "cannot write " + path + ": " + Reason(failure);
  }
  return ok;
}

bool FileStorage::Remove(std::string_view name, std::string& error) {
  error.clear();
  const std::string path = Path(name);
  if (unlink(path.c_str()) == 0 || errno == ENOENT || errno == ENOTDIR) return true;
  error = "cannot remove " + path + ": " + Reason(errno);
  return false;
}

// A run killed while writing leaves its temporary file behind; whoever holds the name's lock
// next clears them, as no other run can be writing that name then.
void FileStorage::RemoveStale(std::string_view name) {
  DIR* dir = opendir(folder_.c_str());
  if (dir == nullptr) return;
  const std::string prefix = std::string(name) + ".new-";
  while (const dirent* entry = readdir(dir)) {
    const std::string_view file = entry->d_name;
    if (file.starts_with(prefix)) unlink(Path(file).c_str());
  }
  closedir(dir);
}

// The descriptor comes back open but not yet locked, and the caller must close it. The text's own
// file would not do for locking: Store replaces it, and a lock would stay with the replaced file.
int FileStorage::OpenLock(std::string_view name, std::string& error) {
  if (!MakeFolder(error)) return -1;
  const std::string path = Path(name) + ".lock";
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) error = "cannot lock " + path + ": " + Reason(errno);
  return fd;
}

bool FileStorage::Change(std::string_view name, const Update& update, std::string& error) {
  error.clear();
  const int fd = OpenLock(name, error);
  if (fd < 0) return false;
  // Waits for another holder to finish. flock treats each open separately, so a name this object
  // has claimed must not be changed through here: the wait would not end.
  while (flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      error = "cannot lock " + Path(name) + ".lock: " + Reason(errno);
      close(fd);
      return false;
    }
  }
  RemoveStale(name);
  const bool ok = Storage::Change(name, update, error);
  close(fd);  // and with it the lock
  return ok;
}

bool FileStorage::Claim(std::string_view name, std::string& error) {
  error.clear();
  const int fd = OpenLock(name, error);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int failure = errno;
    close(fd);
    error = failure == EWOULDBLOCK ? "another Zemmat is playing and keeping its game"
                                   : "cannot lock " + Path(name) + ".lock: " + Reason(failure);
    return false;
  }
  // Kept open on purpose, as the claim lasts only as long as the descriptor.
  held_.push_back(fd);
  RemoveStale(name);
  return true;
}

void FileStorage::Tell(std::string_view utf8) {
  std::fprintf(stderr, "zemmat: %.*s\n", static_cast<int>(utf8.size()), utf8.data());
}

}  // namespace zm
