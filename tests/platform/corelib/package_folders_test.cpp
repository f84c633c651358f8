// Paths below a package folder that readers were handed as operating-system paths (PackagePath's
// answers, a package's frame patterns): they are opened inside the package folder by the file
// service itself, so links out of it, FIFOs and files swapped for links are never read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/corelib/file_counting.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::corelib {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

class PackageFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("secret.png", "secret");
    dir.Write("package/frames/f_000.png", "inside");
    dir.Write("package/shared/art.png", "shared");
    fs::create_symlink(dir.path() / "secret.png", package() / "frames/f_001.png");     // absolute, out
    fs::create_symlink("../../secret.png", package() / "frames/f_002.png");            // relative, out
    fs::create_symlink("../shared/art.png", package() / "frames/f_003.png");           // stays inside
    fs::create_symlink(package() / "shared/art.png", package() / "frames/f_004.png");  // absolute, inside
    fs::create_directory_symlink(dir.path(), package() / "frames/up");
    files.AddPackageFolder(package().string());
  }
  fs::path package() const { return dir.path() / "package"; }
  std::string Below(const std::string& relative) const { return (package() / relative).string(); }

  TempDir dir;
  IFileSystem files;
};

TEST_F(PackageFolders, PathsBelowAPackageFolderAreOpenedInsideIt) {
  struct Case {
    const char* relative;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {"frames/f_000.png", "inside"},
      {"frames/f_001.png", std::nullopt},
      {"frames/f_002.png", std::nullopt},
      {"frames/f_003.png", "shared"},
      {"frames/f_004.png", "shared"},
      {"frames/up/secret.png", std::nullopt},
      {"frames/../../secret.png", std::nullopt},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string path = Below(c.relative);
    EXPECT_EQ(files.ReadFile(path), c.read) << c.relative;
    EXPECT_EQ(files.isFileExist(path), c.read.has_value()) << c.relative;
    const std::optional<ConfinedPath> confined = files.Confine(path);
    if (!confined) {
      EXPECT_FALSE(c.read) << c.relative;
      EXPECT_TRUE(log.Contains(LogLevel::Error, "leads out of the package folder")) << c.relative;
      continue;
    }
    std::string error;
    const auto bytes = ReadConfined(*confined, kDefaultReadLimit, error);
    EXPECT_EQ(bytes.has_value(), c.read.has_value()) << c.relative << ": " << error;
  }
  IFileSystem unconfined;  // the same paths without the package folder: links are followed
  EXPECT_EQ(unconfined.ReadFile(Below("frames/f_001.png")), "secret");
}

TEST_F(PackageFolders, TheDeepestPackageFolderConfinesAndForgettingFreesThem) {
  files.AddPackageFolder(Below("frames"));
  LogCapture log;
  EXPECT_EQ(files.ReadFile(Below("frames/f_003.png")), std::nullopt) << "shared/ lies outside frames/";
  EXPECT_EQ(files.ReadFile(Below("frames/f_000.png")), "inside");
  files.ForgetPackageFolders();
  EXPECT_EQ(files.ReadFile(Below("frames/f_001.png")), "secret");
  files.SetResourcePath(package().string());  // ress: is a package folder of its own
  EXPECT_EQ(files.ReadFile(Below("frames/f_001.png")), std::nullopt);
  EXPECT_EQ(files.ReadFile(Below("frames/f_003.png")), "shared");
}

// The current folder moved for one test and put back.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(before_); }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  fs::path before_;
};

// A package folder given relative to the current folder confines the paths below it given absolute,
// and one given absolute confines relative paths: the two compare in their absolute forms.
TEST_F(PackageFolders, RelativeAndAbsoluteFormsConfineAlike) {
  struct Case {
    bool folderRelative, ress, pathRelative;
    const char* below;
    std::optional<std::string> read;
  };
  const Case cases[] = {
      {true, false, false, "frames/f_000.png", "inside"},
      {true, false, false, "frames/f_001.png", std::nullopt},
      {true, false, true, "./frames/f_002.png", std::nullopt},
      {false, false, true, "frames/f_001.png", std::nullopt},
      {false, false, true, "frames/f_003.png", "shared"},
      {true, true, false, "frames/f_001.png", std::nullopt},
      {true, true, false, "frames/f_004.png", "shared"},
      {false, true, true, "frames/up/secret.png", std::nullopt},
      {true, false, false, "frames/../../secret.png", std::nullopt},
  };
  const InFolder here(dir.path());
  for (const Case& c : cases) {
    IFileSystem confined;
    const std::string folder = c.folderRelative ? "./package/" : package().string();
    if (c.ress)
      confined.SetResourcePath(folder);
    else
      confined.AddPackageFolder(folder);
    const std::string path = c.pathRelative ? "package/" + std::string(c.below) : Below(c.below);
    LogCapture log;
    EXPECT_EQ(confined.ReadFile(path), c.read) << folder << " " << path;
    const std::optional<ConfinedPath> opened = confined.Confine(path);
    ASSERT_EQ(opened.has_value(), std::string_view(c.below).find("..") == std::string_view::npos) << path;
    if (!opened) continue;
    EXPECT_EQ(opened->folder, package().string()) << path;
    std::string error;
    EXPECT_EQ(ReadConfined(*opened, kDefaultReadLimit, error).has_value(), c.read.has_value()) << path;
  }
}

TEST_F(PackageFolders, SpecialFilesBelowAPackageFolderAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(Below("frames/f_005.png").c_str(), 0600), 0);  // no writer: opening it to read would wait
  LogCapture log;
  EXPECT_EQ(files.ReadFileBytes(Below("frames/f_005.png")), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a regular file"));
  std::string error;
  EXPECT_EQ(ReadConfined(*files.Confine(Below("frames/f_005.png")), kDefaultReadLimit, error), std::nullopt);
  EXPECT_EQ(error, "it is not a regular file");
  EXPECT_EQ(ReadConfined({{}, Below("frames/f_005.png")}, kDefaultReadLimit, error), std::nullopt)
      << "a plain path too";
}

TEST_F(PackageFolders, CountingTakesOnlyFilesThatCanBeReadInsideThePackage) {
  ASSERT_EQ(mkfifo(Below("frames/f_005.png").c_str(), 0600), 0);
  LogCapture log;
  EXPECT_EQ(CountingFile(files, Below("frames"), "f_???.png"), 3u) << "f_000, and the links that stay inside";
  EXPECT_TRUE(log.Contains(LogLevel::Error, "f_001.png is left out: it leads out of its folder"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "f_002.png is left out: it leads out of its folder"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "f_005.png is left out: it is not a regular file"));
  EXPECT_FALSE(log.Contains("f_000.png"));
  EXPECT_EQ(CountingFile(files, Below("frames/up"), "*"), 0u) << "a linked folder out of the package";
  IFileSystem unconfined;
  EXPECT_EQ(CountingFile(unconfined, Below("frames"), "f_???.png"), 5u) << "links followed, the FIFO not";
}

// A swapper keeps replacing a frame by a link to a file outside the package and back, while the
// path PackagePath answered for it is read through the file service and through ReadConfined: no
// read ever gives the outside file.
TEST_F(PackageFolders, AnAnsweredPathSwappedForALinkNeverLeadsOut) {
  const std::optional<std::string> answered = IFileSystem::PackagePath(package().string(), "frames/race.png");
  ASSERT_TRUE(answered);
  dir.Write("package/frames/plain.png", "plain");
  fs::create_symlink(dir.path() / "secret.png", package() / "frames/link.tmp");
  std::atomic<bool> done{false};
  std::thread swapper([&] {
    std::error_code ec;
    const fs::path frames = package() / "frames";
    for (int i = 0; i < 20000 && !done; ++i) {
      fs::rename(frames / "plain.png", frames / "plain.tmp", ec);
      fs::rename(frames / "link.tmp", frames / "race.png", ec);  // the link
      fs::rename(frames / "race.png", frames / "link.tmp", ec);
      fs::rename(frames / "plain.tmp", frames / "race.png", ec);  // the plain file
      fs::rename(frames / "race.png", frames / "plain.png", ec);
    }
    done = true;
  });
  LogCapture quiet;
  for (int i = 0; i < 20000 && !done; ++i) {
    const std::optional<std::string> text = files.ReadFile(*answered);
    std::string error;
    const std::optional<ConfinedPath> confined = files.Confine(*answered);
    const auto bytes = confined ? ReadConfined(*confined, kDefaultReadLimit, error) : std::nullopt;
    if (text == "secret" || (bytes && std::string(bytes->begin(), bytes->end()) == "secret")) {
      ADD_FAILURE() << "read " << i << " gave the outside file";
      break;
    }
  }
  done = true;
  swapper.join();
}

}  // namespace
}  // namespace glimmora::corelib
