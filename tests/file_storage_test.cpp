// The window's kept files: whole or not at all, even with the writer killed at any moment; a
// folder that cannot be made; two players on one folder.
#include "platform/file_storage.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace zm {
namespace {

namespace fs = std::filesystem;

// Runs FileStorage against a real folder on disk. Each fixture test gets a fresh temporary root,
// builds one or more storages on it or below it, and removes the whole tree afterwards. Results
// are judged by what Load returns, by the error text, and by the exact list of files left in the
// folder. Storages share nothing but that folder, so two objects, or two processes after a fork,
// stand for two players.
class FileStorageTest : public ::testing::Test {
 protected:
  fs::path root;

  void SetUp() override {
    // mkdtemp overwrites the six X in place, so the pattern has to be a writable string that ends
    // in them.
    std::string pattern = (fs::temp_directory_path() / "zemmat-storage-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Set only after mkdtemp succeeded: if it fails, root stays empty and TearDown removes
    // nothing.
    root = pattern;
  }
  void TearDown() override { fs::remove_all(root); }

  std::vector<std::string> Files(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives names in no fixed order; sorting lets callers compare whole
    // lists.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(FileStorageTest, KeepsReadsAndForgetsTextsInAFolderItMakes) {
  const fs::path folder = root / "state" / "zemmat";
  FileStorage storage(folder.string());
  std::string error;
  EXPECT_EQ(storage.Load("game", error), std::nullopt);
  EXPECT_EQ(error, "");
  ASSERT_TRUE(storage.Store("game", "one\n", error)) << error;
  ASSERT_TRUE(storage.Store("game", "two\n", error)) << error;
  EXPECT_EQ(storage.Load("game", error), "two\n");
  // The mask drops the set-id and sticky bits; what remains must be exactly 0700, with nothing for
  // group or others.
  EXPECT_EQ((fs::status(folder).permissions() & fs::perms::all), fs::perms::owner_all);
  EXPECT_EQ(Files(folder), std::vector<std::string>{"game"});
  EXPECT_TRUE(storage.Remove("game", error));
  EXPECT_TRUE(storage.Remove("game", error));  // gone already
  EXPECT_EQ(storage.Load("game", error), std::nullopt);
}

TEST_F(FileStorageTest, AFolderThatCannotBeMadeIsAFaultWithItsName) {
  // The temporary stream closes at the end of this statement. A regular file as parent stops the
  // folder from being made even when the tests run as root, which a permission bit would not.
  std::ofstream(root / "file") << "not a folder";
  FileStorage storage((root / "file" / "zemmat").string());
  std::string error;
  EXPECT_FALSE(storage.Store("game", "text", error));
  EXPECT_NE(error.find((root / "file").string()), std::string::npos) << error;
  EXPECT_FALSE(storage.Claim("game", error));
  EXPECT_EQ(storage.Load("game", error), std::nullopt);
  EXPECT_EQ(error, "");  // nothing kept there: nothing to read
  FileStorage nowhere("");
  EXPECT_FALSE(nowhere.Store("game", "text", error));
  EXPECT_NE(error.find("XDG_STATE_HOME"), std::string::npos) << error;
}

TEST_F(FileStorageTest, OnlyOnePlayerAtATimeKeepsTheGame) {
  std::string error;
  // The optional lets the test destroy the first storage midway, while the second is still alive.
  std::optional<FileStorage> first(std::in_place, root.string());
  ASSERT_TRUE(first->Claim("game", error)) << error;
  // Both storages live in one process, so the lock must also hold between two objects of the same
  // process.
  FileStorage second(root.string());
  EXPECT_FALSE(second.Claim("game", error));
  EXPECT_EQ(error, "another Zemmat is playing and keeping its game");
  EXPECT_TRUE(second.Claim("record", error)) << error;  // another name is free
  first.reset();  // the first player leaves, and its lock with it
  EXPECT_TRUE(second.Claim("game", error)) << error;
}

TEST_F(FileStorageTest, AWriterKilledAtAnyMomentLeavesTheOldTextOrTheNew) {
  const std::string small = "small\n";
  const std::string large = std::string(200000, 'x') + "\n";
  for (int round = 0; round < 5; ++round) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block, so it runs no test code of the parent; only the kill ends
    // it, and no destructor runs.
    if (child == 0) {
      FileStorage storage(root.string());
      std::string error;
      for (int i = 0;; ++i) storage.Store("game", i % 2 == 0 ? large : small, error);
    }
    FileStorage reader(root.string());
    std::string error;
    // Read while it writes, then kill it wherever it is after a number of reads.
    for (int reads = 0; reads < 20 + round * 7;) {
      const std::optional<std::string> text = reader.Load("game", error);
      if (!text) continue;
      ASSERT_TRUE(*text == small || *text == large) << text->size() << " bytes";
      ++reads;
    }
    kill(child, SIGKILL);
    // kill only sends the signal; waiting makes sure the writer is gone before the last read.
    waitpid(child, nullptr, 0);
    const std::optional<std::string> text = reader.Load("game", error);
    ASSERT_TRUE(text && (*text == small || *text == large));
  }
  // The next player to hold the name clears what killed writers left half-written.
  FileStorage next(root.string());
  std::string error;
  ASSERT_TRUE(next.Claim("game", error));
  EXPECT_EQ(Files(root), (std::vector<std::string>{"game", "game.lock"}));
}

TEST(FileStorageFolder, FollowsXdgStateHomeThenHome) {
  const char* xdg = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  // setenv may invalidate what getenv returned, so the values are copied; later the pointers only
  // tell unset from empty.
  const std::string saved_xdg = xdg ? xdg : "", saved_home = home ? home : "";
  setenv("HOME", "/home/player", 1);
  setenv("XDG_STATE_HOME", "/var/state", 1);
  EXPECT_EQ(FileStorage::DefaultFolder(), "/var/state/zemmat");
  setenv("XDG_STATE_HOME", "relative/state", 1);  // the XDG rules ignore a relative path
  EXPECT_EQ(FileStorage::DefaultFolder(), "/home/player/.local/state/zemmat");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(FileStorage::DefaultFolder(), "/home/player/.local/state/zemmat");
  unsetenv("HOME");
  EXPECT_EQ(FileStorage::DefaultFolder(), "");
  xdg ? setenv("XDG_STATE_HOME", saved_xdg.c_str(), 1) : unsetenv("XDG_STATE_HOME");
  home ? setenv("HOME", saved_home.c_str(), 1) : unsetenv("HOME");
}

}  // namespace
}  // namespace zm
