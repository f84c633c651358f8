// The host API's test entry page: a test entry made by name in place of the camera entry, reached by
// its operations, driven by the host's frames, ending the application through the host's callback.
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"

namespace glimmora {
namespace {

struct Lines {
  std::mutex mutex;
  std::vector<std::string> all;
  bool Has(std::string_view text) {
    std::lock_guard lock(mutex);
    return std::any_of(all.begin(), all.end(), [&](const std::string& line) { return line == text; });
  }
  std::size_t Count(std::string_view text) {
    std::lock_guard lock(mutex);
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), text));
  }
};

HostOptions EntryPage(const std::string& name, Lines& lines, int& ended) {
  return {.page = Page::TestEntry,
          .entry = name,
          .graphics = Graphics::None,
          .width = 32,
          .height = 48,
          .abort = [&ended] { ++ended; },
          .log =
              [&lines](LogLevel, std::string_view text) {
                std::lock_guard lock(lines.mutex);
                lines.all.emplace_back(text);
              }};
}

TEST(EntryPage, TheNamedEntryServesInPlaceOfTheCameraEntry) {
  Lines lines;
  int ended = 0;
  Glimmora page(EntryPage("facemorph_main", lines, ended));
  for (const char* name : {"Initialize", "Update", "Abort"}) EXPECT_TRUE(page.HasEntry(name)) << name;
  for (const char* name : {"GlimmoraLoadResource", "SyncUpdate", "SetFboSize"})
    EXPECT_FALSE(page.HasEntry(name)) << name;
  ASSERT_TRUE(page.Initialize());
  EXPECT_TRUE(lines.Has("initialize done"));
  page.Frame();
  page.OnTouch(Glimmora::Touch::Press, 4, 4);  // no touch callback: nothing happens, nothing fails
  page.Frame();
  // The camera entry's entries are none here, logged by name.
  EXPECT_FALSE(page.LoadPackage("x/config.json"));
  EXPECT_TRUE(lines.Has("the test entry page has no host entry GlimmoraLoadResource"));
  EXPECT_EQ(page.Call("SetFboSize", {std::vector<double>{16, 16}}), std::nullopt);
  EXPECT_TRUE(lines.Has("facemorph_main has no entry SetFboSize"));
  EXPECT_FALSE(page.Exec("Update("));
  EXPECT_TRUE(page.Exec("Update()")) << "an operation that answers nothing ran";
  EXPECT_EQ(ended, 0);
  EXPECT_TRUE(page.Exec("Abort()"));
  EXPECT_EQ(ended, 1) << "the host heard the application end";
  EXPECT_TRUE(page.Call("Abort").has_value());
  EXPECT_EQ(ended, 1) << "once";
  EXPECT_EQ(lines.Count("the application is asked to end"), 1u);
  EXPECT_TRUE(page.Exit());
}

TEST(EntryPage, AnUnknownNameLeavesThePageWithoutEntry) {
  Lines lines;
  int ended = 0;
  Glimmora page(EntryPage("facemorph_mian", lines, ended));
  EXPECT_TRUE(lines.Has(
      "there is no test entry 'facemorph_mian' (the entries: RigidCollision, assets/script/RigidCollision, "
      "assets/script/parallax, assets/script/pose3dtest, assets/script/spine, blendshapetransfer_main, "
      "facemorph_main, parallax, pose3dtest, spine)"));
  EXPECT_FALSE(page.HasEntry("Initialize"));
  EXPECT_FALSE(page.Initialize());
  EXPECT_EQ(page.Call("Abort"), std::nullopt);
  EXPECT_FALSE(page.Exec("Abort()"));
  page.Frame();  // nothing to run, and no fault
  EXPECT_TRUE(page.Exit());
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace glimmora
