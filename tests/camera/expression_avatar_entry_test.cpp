// The expression avatar through the camera entry: a package with a `blendshape` block loads a head
// that the other features see (makeup hides its head targets while one is held), the unload drops
// it and clears the resource path, and a package without the block holds none.
#include <gtest/gtest.h>

#include <string>

#include "entry_fixture.h"
#include "feature/expression_avatar.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;

class ExpressionAvatarEntry : public EntryTest {
 protected:
  bool Load(const std::string& config) {
    const std::string path = dir.Write("package/config.json", config);
    const auto answer = entry->CallEntry("GlimmoraLoadResource", {value::Value(path)});
    return answer && !answer->empty() && answer->front().truthy();
  }
  bool Holds() const { return runtime::Current().Get<feature::ExpressionAvatar>().HoldsAvatar(); }
  testing::TempDir dir;
};

TEST_F(ExpressionAvatarEntry, TheBlocksHeadIsHeldWhileItsPackageIsLoaded) {
  StartPhone();
  struct Case {
    const char* config;
    bool holds;
  } cases[] = {{R"({"blendshape": {}})", true}, {R"({"version": 1, "parts": {}})", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.config);
    EXPECT_TRUE(Load(c.config));
    EXPECT_EQ(Holds(), c.holds);
    entry->CallEntry("GlimmoraUnloadResource");
    EXPECT_FALSE(Holds());
    EXPECT_EQ(runtime::Current().Get<corelib::IFileSystem>().GetResourcePath(), "");
  }
}

}  // namespace
}  // namespace glimmora::camera
