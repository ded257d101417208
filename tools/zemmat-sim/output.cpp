#include "output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace zm::sim {

OutputFile::~OutputFile() {
  if (file_) Close();
}

std::string OutputFile::Open(const std::string& path) {
  if (path == "-") {
    file_ = stdout;
    name_ = "standard output";
  } else {
    file_ = std::fopen(path.c_str(), "wb");
    name_ = path;
    if (!file_) return std::strerror(errno);
  }
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return {};
}

void OutputFile::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool OutputFile::Drain() {
  if (!file_ || error_ != 0) return false;
  const std::size_t n = static_cast<std::size_t>(pptr() - pbase());
  errno = 0;
  if (n > 0 && std::fwrite(pbase(), 1, n, file_) != n) Fail(errno);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return error_ == 0;
}

OutputFile::int_type OutputFile::overflow(int_type ch) {
  if (!Drain()) return traits_type::eof();
  if (ch != traits_type::eof()) {
    *pptr() = traits_type::to_char_type(ch);
    pbump(1);
  }
  return traits_type::not_eof(ch);
}

int OutputFile::sync() {
  if (!Drain()) return -1;
  if (std::fflush(file_) != 0) Fail(errno);
  return error_ == 0 ? 0 : -1;
}

std::string OutputFile::Close() {
  if (file_) {
    Drain();
    // A file system may report a lost write only when the file is closed.
    if (std::fflush(file_) != 0) Fail(errno);
    if (std::fclose(file_) != 0) Fail(errno);
    file_ = nullptr;
  }
  return error_ != 0 ? std::strerror(error_) : "";
}

namespace {

// Where an output lands, to tell whether two outputs are one file.
struct Place {
  std::string label;     // as a refusal names the output
  std::string resolved;  // the folder's real path and the file's name; empty for stdout
  bool exists = false;
  dev_t dev = 0;
  ino_t ino = 0;
  bool device = false;  // a terminal or /dev/null keeps nothing two writers could spoil
};

void Identify(const struct stat& st, Place& place) {
  place.exists = true;
  place.dev = st.st_dev;
  place.ino = st.st_ino;
  place.device = S_ISCHR(st.st_mode);
}

// Finds where the file `path` lands; returns why it cannot be written there, or "".
std::string Locate(const std::string& path, Place& place) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::strerror(EISDIR);
    if (access(path.c_str(), W_OK) != 0) return std::strerror(errno);
    Identify(st, place);
  } else if (errno != ENOENT) {
    return std::strerror(errno);
  }
  const std::filesystem::path name(path);
  const std::string folder = name.has_parent_path() ? name.parent_path().string() : ".";
  char* real = realpath(folder.c_str(), nullptr);
  if (!real) return std::strerror(errno);
  place.resolved = std::string(real) + "/" + name.filename().string();
  std::free(real);
  if (!place.exists && access(folder.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

bool SameFile(const Place& a, const Place& b) {
  if (a.device || b.device) return false;
  if (a.exists && b.exists) return a.dev == b.dev && a.ino == b.ino;
  return !a.resolved.empty() && a.resolved == b.resolved;
}

}  // namespace

std::string CheckOutputs(const Options& options) {
  std::vector<Place> places;
  // The summary, or the trace, goes to standard output; it may be redirected to a file.
  if (struct stat st{}; fstat(STDOUT_FILENO, &st) == 0) {
    Place place;
    place.label = "standard output";
    Identify(st, place);
    places.push_back(place);
  }
  for (const auto& [label, path] :
       {std::pair{"--trace", options.trace_path}, std::pair{"--png", options.png_path}}) {
    if (path.empty() || path == "-") continue;
    Place place;
    place.label = label;
    if (const std::string reason = Locate(path, place); !reason.empty()) {
      return "cannot write " + path + ": " + reason;
    }
    for (const Place& other : places) {
      if (SameFile(place, other)) {
        return place.label + " and " + other.label + " would write the same file";
      }
    }
    places.push_back(place);
  }
  return {};
}

}  // namespace zm::sim
