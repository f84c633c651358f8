/*
 * Checks how the file service turns prefixed paths such as "ress:config.json" into
 * operating-system paths, and how it tests, reads and timestamps the files behind them. The
 * fixture gives a fresh service its own folders below a temporary directory, and the tests then
 * move, unset or fill those folders. Refusals are checked twice, by an empty optional or false
 * result and by an error line that a LogCapture collects. The last test uses the runtime's shared
 * service instead, to check the folders it starts with.
 */
#include "platform/corelib/file_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::corelib {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

class FileSystemTest : public ::testing::Test {
 protected:
  // docs:, scrs: and eddc: are left unset on purpose of the cases below, which expect them in
  // subfolders of the comm: folder. Nothing is created on disk here, so a test that reads a file
  // writes it first.
  void SetUp() override {
    files.SetRoot("proj:", dir / "project");
    files.SetRoot("gift:", dir / "gift");
    files.SetRoot("root:", dir / "models");
    files.SetRoot("test:", dir / "testdata");
    files.SetResourcePath(dir / "package/");
  }
  // Must stay declared before the file service, whose initialiser already uses it to form the
  // comm: folder.
  TempDir dir;
  IFileSystem files{dir / "common"};
};

TEST_F(FileSystemTest, EveryPrefixResolvesBelowItsFolder) {
  // In "comm:/documents//a/./b" the leading slash does not make the path absolute: the empty parts
  // and the "." drop out and common/documents/a/b remains. "ress:sub/../image.png" goes one level
  // down and one up, so it never rises above the package.
  const std::pair<const char*, std::string> cases[] = {
      {"comm:documents/material/blit.material", dir / "common/documents/material/blit.material"},
      {"docs:facelift/params.json", dir / "common/docs/facelift/params.json"},
      {"scrs:behavior/mix_node_behavior", dir / "common/scrs/behavior/mix_node_behavior"},
      {"ress:config.json", dir / "package/config.json"},
      {"proj:recycle_bin/", dir / "project/recycle_bin/"},
      {"gift:effect/config.json", dir / "gift/effect/config.json"},
      {"root:face.model", dir / "models/face.model"},
      {"test:palm/point.txt", dir / "testdata/palm/point.txt"},
      {"eddc:internal_fodder/glare/Bling3.png", dir / "common/eddc/internal_fodder/glare/Bling3.png"},
      // Empty and "." components vanish; ".." inside the folder is fine.
      {"comm:/documents//a/./b", dir / "common/documents/a/b"},
      {"ress:sub/../image.png", dir / "package/image.png"},
      // The bare prefix is its folder, ready for a name to be appended.
      {"ress:", dir / "package/"},
      {"comm:", dir / "common/"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(files.PathAssembly(path), expected) << path;
}

TEST_F(FileSystemTest, PathsWithoutAPrefixStayAsTheyAre) {
  // "http:" is no known prefix, and prefixes are case-sensitive, so "COMM:upper" passes through
  // untouched as well.
  for (const char* path : {"/abs/file.json", "relative/file.json", "http://host/x", "COMM:upper", ""})
    EXPECT_EQ(files.PathAssembly(path), std::string(path)) << path;
}

TEST_F(FileSystemTest, EscapesFromAFolderAreRefusedAndLogged) {
  // What counts is whether the path climbs above its folder: "a/../../secret.txt" goes down one
  // level and up two. "./../package2/x" ends in a sibling whose name begins with "package", which
  // a plain comparison of leading characters would take for the package itself.
  for (const char* path : {"ress:../secret.txt", "ress:a/../../secret.txt", "ress:./../package2/x",
                           "comm:../outside", "docs:a/b/../../../x", "gift:.."}) {
    // A new capture for each path, so that a line logged for one cannot satisfy the check of the
    // next.
    LogCapture log;
    EXPECT_EQ(files.PathAssembly(path), std::nullopt) << path;
    EXPECT_TRUE(log.Contains(LogLevel::Error, path)) << path;
    EXPECT_FALSE(files.isFileExist(path)) << path;
  }
}

TEST_F(FileSystemTest, ALinkInsideAPackageCannotLeadOutOfIt) {
  dir.Write("secret.txt", "s");
  dir.Write("package/inside.txt", "i");
  // The link points at the parent of the package, so "up/secret.txt" leaves it without any ".." in
  // the text; only following the link shows that.
  fs::create_directory_symlink(dir.path(), dir.path() / "package/up");
  fs::create_symlink(dir.path() / "package/inside.txt", dir.path() / "package/alias.txt");
  LogCapture log;
  EXPECT_EQ(files.PathAssembly("ress:up/secret.txt"), std::nullopt);
  EXPECT_EQ(files.ReadFile("ress:up/secret.txt"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "leads out of the package folder"));
  EXPECT_EQ(files.ReadFile("ress:alias.txt"), "i");  // a link that stays inside is fine
}

TEST_F(FileSystemTest, UnsetAndUnknownPrefixes) {
  // An empty folder unsets the prefix that SetUp had set.
  files.SetResourcePath("");
  LogCapture log;
  EXPECT_EQ(files.PathAssembly("ress:config.json"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no folder is set for ress:"));
  EXPECT_FALSE(files.SetRoot("http:", "/tmp"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown path prefix http:"));
}

// Follows the derived folders through several moves of comm:; the order of the calls matters,
// since each check rests on the roots left by the earlier ones.
TEST_F(FileSystemTest, DocsAndScriptsFollowCommUntilSetOnTheirOwn) {
  files.SetRoot("docs:", dir / "documents");
  // The prefix is accepted without its colon, and the trailing slash does not double up: scrs:
  // becomes moved/scrs.
  files.SetRoot("comm", dir / "moved/");
  EXPECT_EQ(files.GetRoot("docs:"), dir / "documents");
  EXPECT_EQ(files.GetRoot("scrs:"), dir / "moved/scrs");
  EXPECT_EQ(files.GetRoot("eddc:"), dir / "moved/eddc");
  EXPECT_EQ(files.PathAssembly("comm:x"), dir / "moved/x");
  files.SetRoot("eddc:", dir / "drawing");
  // eddc: now has a folder of its own, so this second move must leave it alone, whereas the first
  // one still carried it to moved/eddc.
  files.SetRoot("comm:", dir / "elsewhere");
  EXPECT_EQ(files.GetRoot("eddc:"), dir / "drawing");
  files.SetRoot("docs:", "");  // unsetting docs: hands it back to comm:
  files.SetRoot("comm:", dir / "again");
  EXPECT_EQ(files.GetRoot("docs:"), dir / "again/docs");
}

// PackagePath is static and gets the package folder as an argument, so none of the fixture's
// prefixes play a part here.
TEST_F(FileSystemTest, PackagePathsStayInsideTheirPackage) {
  const std::string package = dir / "package";
  EXPECT_EQ(IFileSystem::PackagePath(package, "images/a.png"), dir / "package/images/a.png");
  EXPECT_EQ(IFileSystem::PackagePath(package, "images/../a.png"), dir / "package/a.png");
  // An absolute name is refused too, not joined below the package.
  for (const char* bad : {"../a.png", "images/../../a.png", "/etc/passwd"}) {
    LogCapture log;
    EXPECT_EQ(IFileSystem::PackagePath(package, bad), std::nullopt) << bad;
    EXPECT_TRUE(log.Contains(LogLevel::Error, bad)) << bad;
  }
  LogCapture log;
  // Without a package folder there is no answer at all, rather than a bare "a.png" that would
  // depend on the current folder.
  EXPECT_EQ(IFileSystem::PackagePath("", "a.png"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "no package folder"));
}

TEST_F(FileSystemTest, ExistenceAndReading) {
  // The explicit length keeps the bytes after the zero; built from the literal alone, the string
  // would end after "a". The zero, the "\r\n" and the 0xff show that reading neither cuts nor
  // translates anything.
  const std::string bytes("a\0b\r\n\xff", 6);
  dir.Write("package/data.bin", bytes);
  dir.Write("package/config.json", "{\"a\":1}");
  fs::create_directories(dir.path() / "package/folder");

  EXPECT_TRUE(files.isFileExist("ress:config.json"));
  EXPECT_TRUE(files.isFileExist(dir / "package/config.json"));  // operating-system paths as well
  EXPECT_FALSE(files.isFileExist("ress:folder"));               // a folder is no file
  EXPECT_FALSE(files.isFileExist("ress:missing.json"));

  EXPECT_EQ(files.ReadFile("ress:config.json"), "{\"a\":1}");
  EXPECT_EQ(files.ReadFile("ress:data.bin"), bytes);
  auto read = files.ReadFileBytes("ress:data.bin");
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);
  dir.Write("package/empty.txt", "");
  // An empty file is a successful read with an empty string, distinct from the nullopt of a
  // missing one.
  EXPECT_EQ(files.ReadFile("ress:empty.txt"), "");

  LogCapture log;
  EXPECT_EQ(files.ReadFile("ress:missing.json"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "missing.json"));
  EXPECT_EQ(files.ReadFileBytes("ress:folder"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is a folder"));
}

TEST_F(FileSystemTest, TimestampsTellAChange) {
  EXPECT_EQ(files.GetTimestamp("ress:config.json"), std::nullopt);
  const std::string file = dir.Write("package/config.json", "{}");
  auto first = files.GetTimestamp("ress:config.json");
  ASSERT_TRUE(first);
  // The prefixed path and the operating-system path name the same file, so their timestamps must
  // agree.
  EXPECT_EQ(files.GetTimestamp(file), first);
  // A second change straight after the write could fall on the same clock value, so the time is
  // moved explicitly.
  testing::TouchLater(file);
  auto second = files.GetTimestamp("ress:config.json");
  ASSERT_TRUE(second);
  EXPECT_NE(*first, *second);
}

// Reads the shared service without setting anything, so it holds only while no earlier test in the
// same process has changed these roots.
TEST(FileSystemInstance, CommStartsAsTheResourcesTree) {
  IFileSystem& files = runtime::Current().Get<IFileSystem>();
  EXPECT_EQ(files.GetRoot("comm:"), GLIMMORA_RESOURCE_DIR);
  EXPECT_EQ(files.GetRoot("docs:"), std::string(GLIMMORA_RESOURCE_DIR) + "/docs");
  EXPECT_EQ(PathPrefixOf("scrs:x"), "scrs:");
  EXPECT_EQ(PathPrefixOf("eddc:x"), "eddc:");
  EXPECT_EQ(files.GetRoot("eddc:"), std::string(GLIMMORA_RESOURCE_DIR) + "/eddc");
  // "scr:" lacks the last letter of "scrs:"; a prefix must match in full, and an unknown one gives
  // an empty string.
  EXPECT_EQ(PathPrefixOf("scr:x"), "");
}

}  // namespace
}  // namespace glimmora::corelib
