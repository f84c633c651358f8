// Reads of files that are not plain package files: special files, oversized files, links that lead
// out of a prefix's folder, and a package file swapped for such a link while it is being read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::corelib {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

class HostileFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* prefix : {"proj:", "gift:", "root:", "test:"})
      files.SetRoot(prefix, dir / ("in_" + std::string(prefix, 4)));
    files.SetResourcePath(dir / "in_ress");
    dir.Write("secret.txt", "secret");
  }
  TempDir dir;
  IFileSystem files{dir / "in_comm"};
};

TEST_F(HostileFiles, SpecialFilesAreRefusedWithoutWaiting) {
  fs::create_directories(dir.path() / "in_ress/folder");
  ASSERT_EQ(mkfifo((dir / "in_ress/pipe").c_str(), 0600), 0);  // no writer: opening it would wait
  fs::create_symlink("/dev/zero", dir.path() / "in_ress/zero");
  const std::pair<std::string, const char*> cases[] = {
      {"ress:folder", "is a folder"},
      {"ress:pipe", "is not a regular file"},
      {dir / "in_ress/pipe", "is not a regular file"},
      {"/dev/zero", "is not a regular file"},
      {"/proc/self/mem", "cannot read /proc/self/mem"},  // a regular file that fails to read
      {"ress:zero", "ress:zero"},                        // an absolute link leads out
  };
  for (const auto& [path, reason] : cases) {
    LogCapture log;
    EXPECT_EQ(files.ReadFile(path), std::nullopt) << path;
    EXPECT_EQ(files.ReadFileBytes(path), std::nullopt) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, reason)) << path;
    EXPECT_FALSE(files.isFileExist(path) && path != "/proc/self/mem") << path;
  }
}

TEST_F(HostileFiles, FilesAboveTheReadLimitAreRefused) {
  dir.Write("in_ress/four.txt", "1234");
  dir.Write("in_ress/five.txt", "12345");
  files.SetReadLimit(4);
  EXPECT_EQ(files.GetReadLimit(), 4u);
  EXPECT_EQ(files.ReadFile("ress:four.txt"), "1234");
  LogCapture log;
  EXPECT_EQ(files.ReadFile("ress:five.txt"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than the read limit of 4 bytes"));
  EXPECT_EQ(IFileSystem(dir / "in_comm").GetReadLimit(), kDefaultReadLimit);
}

// /proc files are regular files that report no size: they are read on to their end, and the read
// limit still holds for what they give.
TEST_F(HostileFiles, FilesThatReportNoSizeAreReadToTheirEndWithinTheLimit) {
  const std::optional<std::string> text = files.ReadFile("/proc/self/status");
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(text->rfind("Name:", 0), 0u);
  EXPECT_NE(text->find("\nPid:"), std::string::npos) << "more than the first piece";
  const auto bytes = files.ReadFileBytes("/proc/self/cmdline");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_FALSE(bytes->empty());
  EXPECT_EQ(bytes->back(), 0) << "the last argument ends the file";
  files.SetReadLimit(16);
  LogCapture log;
  EXPECT_EQ(files.ReadFile("/proc/self/status"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "larger than the read limit of 16 bytes"));
}

TEST_F(HostileFiles, NoPrefixFollowsALinkOutOfItsFolder) {
  for (const char* name : {"comm", "docs", "scrs", "ress", "proj", "gift", "root", "test"}) {
    const std::string prefix = std::string(name) + ":";
    const fs::path folder = files.GetRoot(prefix);
    fs::create_directories(folder / "sub");
    dir.Write((folder / "sub/inside.txt").string(), "inside");
    fs::create_symlink(dir.path() / "secret.txt", folder / "out.txt");
    fs::create_directory_symlink(dir.path(), folder / "up");
    fs::create_symlink("sub/inside.txt", folder / "alias.txt");
    LogCapture log;
    for (const char* escape : {"out.txt", "up/secret.txt"}) {
      EXPECT_EQ(files.ReadFile(prefix + escape), std::nullopt) << prefix << escape;
      EXPECT_FALSE(files.isFileExist(prefix + escape)) << prefix << escape;
      EXPECT_EQ(files.GetTimestamp(prefix + escape), std::nullopt) << prefix << escape;
    }
    EXPECT_TRUE(log.Contains(LogLevel::Error, prefix + "out.txt"));
    EXPECT_EQ(files.ReadFile(prefix + "alias.txt"), "inside") << prefix;  // links inside still work
    EXPECT_TRUE(files.isFileExist(prefix + "alias.txt")) << prefix;
  }
}

// A swapper thread keeps replacing a package file by a link to a file outside the package and back;
// no read ever gives the outside file.
TEST_F(HostileFiles, ARacingSwapForAnOutsideLinkNeverLeaksIt) {
  const fs::path package = dir.path() / "in_ress";
  dir.Write("in_ress/plain.txt", "plain");
  fs::create_symlink(dir.path() / "secret.txt", package / "link.tmp");
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    std::error_code ec;
    for (int i = 0; i < 20000 && !done; ++i) {
      fs::rename(package / "plain.txt", package / "plain.tmp", ec);
      fs::rename(package / "link.tmp", package / "file.txt", ec);  // the link
      fs::rename(package / "file.txt", package / "link.tmp", ec);
      fs::rename(package / "plain.tmp", package / "file.txt", ec);  // the plain file
      fs::rename(package / "file.txt", package / "plain.txt", ec);
    }
    done = true;
  });
  LogCapture quiet;
  int plainReads = 0;
  for (int i = 0; i < 20000 && !done; ++i) {
    const std::optional<std::string> text = files.ReadFile("ress:file.txt");
    if (text == "secret") {
      ADD_FAILURE() << "read " << i << " gave the outside file";
      break;
    }
    plainReads += text == "plain";
  }
  done = true;
  swapper.join();
  RecordProperty("plain_reads", plainReads);
}

}  // namespace
}  // namespace glimmora::corelib
