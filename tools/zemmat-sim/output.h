#pragma once

// The runner's outputs: a stream onto a file or standard output that keeps the reason of its
// first failed write, and the checks made on the outputs before any game is played.

#include <array>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>

#include "sim.h"

namespace zm::sim {

class OutputFile : private std::streambuf {
 public:
  OutputFile() : stream_(this) {}
  ~OutputFile() override;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens `path` for writing, emptied, or takes standard output for "-". On failure returns
  // the reason; "" when open.
  std::string Open(const std::string& path);
  std::ostream& stream() { return stream_; }
  // "standard output" or the path, for messages.
  const std::string& name() const { return name_; }
  // Writes out what is buffered and closes. Returns "" when every byte reached the file, else
  // the reason of the first failure. Once a write has failed, the stream fails too, and what
  // follows is dropped.
  std::string Close();

 private:
  int_type overflow(int_type ch) override;
  int sync() override;
  bool Drain();
  void Fail(int error);

  std::FILE* file_ = nullptr;
  std::string name_;
  int error_ = 0;  // errno of the first failure
  std::array<char, 1 << 16> buffer_;
  std::ostream stream_;
};

// Checks the outputs the options name before anything is written: the folder of each file
// exists and takes files, no file output is a folder, and no two outputs (standard output
// among them) are the same file. Returns the refusal, or "" when all can be written.
std::string CheckOutputs(const Options& options);

}  // namespace zm::sim
