// The built-in beginning "docs:../../testcase/": read below the test-case root (comm's "testcase"
// folder unless set on its own), while every other climb out of a prefix stays refused.
#include <gtest/gtest.h>

#include <string>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "testing/temp_dir.h"

namespace glimmora::corelib {
namespace {

// The beginning is mapped as a whole, not walked: from common/docs, two steps up would lead to
// testcase beside common, yet the file is read from common/testcase.
TEST(TestCaseRootTest, TheBuiltInBeginningReadsBelowTheTestCaseRootAndNothingElseClimbs) {
  testing::TempDir dir;
  const std::string file = dir.Write("common/testcase/documents/a/config.json", "{}");
  dir.Write("common/docs/b.json", "{}");
  dir.Write("outside.json", "{}");
  IFileSystem files{dir / "common"};
  EXPECT_EQ(files.GetTestCaseRoot(), dir / "common/testcase");

  const struct {
    const char* path;
    bool readable;
  } cases[] = {
      {"docs:../../testcase/documents/a/config.json", true},
      {"docs:b.json", true},
      {"docs:../../testcase/../outside.json", false},  // climbs out of the test-case root
      {"docs:../../testcase/../../outside.json", false},
      {"docs:../outside.json", false},  // any other ".." under docs:
      {"docs:../../outside.json", false},
      {"docs:../testcase/documents/a/config.json", false},
      {"docs:../../testcases/documents/a/config.json", false},
      {"comm:../../testcase/documents/a/config.json", false},
  };
  // The four queries must agree on each path, and WhyNoFile gives an empty reason exactly when the
  // file is readable.
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(files.isFileExist(c.path), c.readable) << c.path;
    EXPECT_EQ(files.ReadFile(c.path).has_value(), c.readable) << c.path;
    EXPECT_EQ(files.WhyNoFile(c.path).empty(), c.readable) << c.path;
    EXPECT_EQ(files.PathAssembly(c.path).has_value(), c.readable) << c.path;
  }
  EXPECT_EQ(files.PathAssembly("docs:../../testcase/documents/a/config.json"), file);
  EXPECT_TRUE(files.GetTimestamp("docs:../../testcase/documents/a/config.json").has_value());
}

TEST(TestCaseRootTest, TheRootIsASettingThatFollowsCommUntilSetOnItsOwn) {
  testing::TempDir dir;
  dir.Write("own/x.json", "{}");
  IFileSystem files{dir / "common"};
  files.SetRoot("comm:", dir / "moved");
  EXPECT_EQ(files.GetTestCaseRoot(), dir / "moved/testcase");
  files.SetTestCaseRoot(dir / "own");
  // Once set on its own, the root stays at own although comm moves again.
  files.SetRoot("comm:", dir / "again");
  EXPECT_EQ(files.GetTestCaseRoot(), dir / "own");
  EXPECT_TRUE(files.isFileExist("docs:../../testcase/x.json"));
  files.SetTestCaseRoot("");
  // The root follows comm once more, at its latest place, again and not moved. Since x.json was
  // written only below own, it is no longer found.
  EXPECT_EQ(files.GetTestCaseRoot(), dir / "again/testcase");
  EXPECT_FALSE(files.isFileExist("docs:../../testcase/x.json"));
}

}  // namespace
}  // namespace glimmora::corelib
