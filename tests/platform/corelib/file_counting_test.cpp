// CountingFile: files of a folder whose names match a wildcard ("?" one character, "*" any run),
// through the file service's prefixes; unreadable or refused folders count 0.
#include <gtest/gtest.h>

#include "platform/corelib/file_counting.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::corelib {
namespace {

// Both patterns and names are matched from end to end, so a leading "x" or one character too many
// is enough to fail.
TEST(CountingFile, WildcardsMatchWholeNames) {
  struct Case {
    const char* name;
    const char* wildcard;
    bool matches;
  };
  const Case cases[] = {{"frame001.png", "frame???.png", true},
                        {"frame0001.png", "frame???.png", false},
                        {"frame01.png", "frame???.png", false},
                        {"frame001.png", "frame*.png", true},
                        {"frame001.jpg", "frame???.png", false},
                        {"xframe001.png", "frame???.png", false},
                        {"a.png", "*", true},
                        {"", "*", true},
                        {"ab", "a*b*", true},
                        {"abc", "a*c?", false}};
  for (const auto& c : cases)
    EXPECT_EQ(MatchesWildcard(c.name, c.wildcard), c.matches) << c.name << " " << c.wildcard;
}

TEST(CountingFile, CountsRegularFilesOfTheFolderThroughItsPrefix) {
  glimmora::testing::TempDir folder;
  for (const char* name : {"frame001.png", "frame002.png", "frame003.png", "frame0004.png", "other001.png"})
    folder.Write(std::string("seq/") + name, "x");
  // Its name fits both patterns below, so the counts of 3 and 5 hold only if folders are skipped.
  std::filesystem::create_directories(folder.path() / "seq/frame005.png");  // a folder, not a file
  IFileSystem files;
  ASSERT_TRUE(files.SetRoot("test:", folder.path().string()));
  EXPECT_EQ(CountingFile(files, folder / "seq/", "frame???.png"), 3u);
  EXPECT_EQ(CountingFile(files, "test:seq/", "frame???.png"), 3u);
  // Four frame files and other001.png make 5.
  EXPECT_EQ(CountingFile(files, "test:seq/", "*.png"), 5u);
  EXPECT_EQ(CountingFile(files, "test:missing/", "*"), 0u);
  LogCapture log;
  EXPECT_EQ(CountingFile(files, "test:../", "*"), 0u) << "a prefixed folder never leaves its root";
  // Only test: was given a folder on this file service, so ress: has nowhere to look.
  EXPECT_EQ(CountingFile(files, "ress:", "*"), 0u) << "an unset prefix";
}

}  // namespace
}  // namespace glimmora::corelib
