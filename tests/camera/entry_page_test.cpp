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

// Every test entry the composed runtime registers, as the unknown-name message lists them.
constexpr const char* kEntries =
    "RigidCollision, assets/script/RigidCollision, assets/script/imageeffect/denoise_test, "
    "assets/script/main_gift, assets/script/main_test, assets/script/main_test_metal, assets/script/main_vr, "
    "assets/script/parallax, assets/script/pose3dtest, assets/script/spine, blendshapetransfer_main, "
    "denoise_test, facemorph_main, halv3d_test, halveye, main_camera, main_cutter, main_gift, main_test, "
    "main_test_metal, main_vr, main_vtuber, "
    "modeltool, parallax, pose3dtest, scrs:halvine3d/halveye, shell_check, spine, tavia_output, tavia_test";

TEST(EntryPage, AnUnknownNameLeavesThePageWithoutEntry) {
  Lines lines;
  int ended = 0;
  Glimmora page(EntryPage("facemorph_mian", lines, ended));
  EXPECT_TRUE(
      lines.Has("there is no test entry 'facemorph_mian' (the entries: " + std::string(kEntries) + ")"));
  EXPECT_FALSE(page.HasEntry("Initialize"));
  EXPECT_FALSE(page.Initialize());
  EXPECT_EQ(page.Call("Abort"), std::nullopt);
  EXPECT_FALSE(page.Exec("Abort()"));
  page.Frame();  // nothing to run, and no fault
  EXPECT_TRUE(page.Exit());
  EXPECT_EQ(ended, 0);
}

// The shell's check page through the host API: its operations by name, the host's touches and keys
// reaching its callbacks, the registry and Exec as operations, its Exit once and no callback after it.
TEST(EntryPage, TheShellsCheckPageTakesTheHostsCallsAndExitsOnce) {
  Lines lines;
  int ended = 0;
  Glimmora page(EntryPage("shell_check", lines, ended));
  for (const char* name : {"Initialize", "Update", "OnTouch", "OnKeyboard", "Exit", "Capture", "OpenWindow",
                           "CloseWindow", "RegisterCallback", "CallbackFunction", "Exec"})
    EXPECT_TRUE(page.HasEntry(name)) << name;
  page.SetNeedPause([] {});
  EXPECT_FALSE(lines.Has("the test entry page has no host entry _NeedPause")) << "the page takes it";
  ASSERT_TRUE(page.Initialize());
  EXPECT_TRUE(lines.Has("shell_check: initialized"));
  page.Frame();
  page.OnTouch(Glimmora::Touch::Press, 4, 4);
  page.OnKeyboard(65, 1);
  EXPECT_EQ(lines.Count("shell_check: key 65 1"), 1u);
  const std::size_t touches =
      static_cast<std::size_t>(std::count_if(lines.all.begin(), lines.all.end(), [](const std::string& l) {
        return l.starts_with("shell_check: touch press");
      }));
  EXPECT_EQ(touches, 1u);
  EXPECT_TRUE(page.Exec("Exec('Capture()')")) << "Exec as an operation, reached through Exec";
  EXPECT_FALSE(page.Exec("Exec('Capture(')")) << "a malformed inner command answers false";
  const std::optional<EntryValues> empty = page.Call("CallbackFunction", {std::int64_t{5}});
  ASSERT_TRUE(empty && empty->size() == 1);
  EXPECT_EQ((*empty)[0], EntryValue(true)) << "an index never handed out";
  // A pixel stream answers as Pixels: 2x2 of the colour of rotation 0, red.
  const std::optional<EntryValues> picture = page.Call("GetTextureStream");
  ASSERT_TRUE(picture && picture->size() == 1);
  std::vector<std::uint8_t> red;
  for (int i = 0; i < 4; ++i) red.insert(red.end(), {255, 0, 0, 255});
  EXPECT_EQ((*picture)[0], EntryValue(Pixels{2, 2, red}));
  const std::optional<EntryValues> viaExec = page.ExecAnswers("GetTextureStream()");
  ASSERT_TRUE(viaExec && viaExec->size() == 1);
  EXPECT_EQ((*viaExec)[0], (*picture)[0]);
  EXPECT_FALSE(page.ExecAnswers("GetTextureStream(")) << "a malformed command answers nothing";
  page.Frame();
  EXPECT_TRUE(page.Exit());
  EXPECT_TRUE(page.Exit());
  EXPECT_EQ(lines.Count("shell_check: Exit after 2 updates"), 1u) << "once";
  page.Frame();
  page.OnKeyboard(66, 0);
  EXPECT_EQ(lines.Count("shell_check: Update after Exit"), 0u);
  EXPECT_EQ(lines.Count("shell_check: key 66 0"), 0u) << "its callbacks are gone";
  EXPECT_EQ(ended, 0);
}

// The gift page is the gift player's entry main_gift: its registry but no Exec of its own, and its
// gift operations answer true with no gift loaded.
TEST(EntryPage, TheGiftPageIsTheGiftPlayerEntry) {
  Lines lines;
  int ended = 0;
  HostOptions options = EntryPage("", lines, ended);
  options.page = Page::Gift;
  Glimmora page(options);
  for (const char* name : {"AddGift", "SetOutputTarget", "PreviewGift", "CaptureGift", "RegisterCallback"})
    EXPECT_TRUE(page.HasEntry(name)) << name;
  EXPECT_FALSE(page.HasEntry("Exec"));
  ASSERT_TRUE(page.Initialize());
  EXPECT_TRUE(lines.Has("[main_gift::initialize] done"));
  page.Frame();
  EXPECT_TRUE(page.Exec("PlayGift()"));
  page.Exec("AddGift('/no/such/gift.json')");
  EXPECT_TRUE(lines.Has("scene file do not exist!!!"));
  EXPECT_TRUE(page.Exit());
}

// The avatar app's page is its entry main_vtuber.
TEST(EntryPage, TheAvatarPageIsTheAvatarEntry) {
  Lines lines;
  int ended = 0;
  HostOptions options = EntryPage("", lines, ended);
  options.page = Page::Avatar;
  Glimmora page(options);
  for (const char* name : {"SwitchScene", "SetConfigStr", "GetBlendShapeWeights", "OnTouch", "AfterRender"})
    EXPECT_TRUE(page.HasEntry(name)) << name;
  ASSERT_TRUE(page.Initialize());
  EXPECT_TRUE(lines.Has("main_vtuber Initialize"));
  page.Frame();
  EXPECT_TRUE(page.Exec("SwitchGameMode(100)"));
  EXPECT_FALSE(page.Exec("SetConfigStr('{}')")) << "no avatar manager without a scene";
  EXPECT_TRUE(page.Exit());
  EXPECT_EQ(lines.Count("main_vtuber Exit"), 1u);
}

// The VR player's page is its entry main_vr: no registry and no Exec operation of its own, and its
// frames measure the clock only until a package loads.
TEST(EntryPage, TheVRPageIsTheVRPlayerEntry) {
  Lines lines;
  int ended = 0;
  HostOptions options = EntryPage("", lines, ended);
  options.page = Page::VR;
  Glimmora page(options);
  for (const char* name : {"Initialize", "SyncUpdate", "GlimmoraLoadResource", "GlimmoraUnloadResource",
                           "AttachExtraRenderTarget", "Exit"})
    EXPECT_TRUE(page.HasEntry(name)) << name;
  for (const char* name : {"RegisterCallback", "CallbackFunction", "Exec"})
    EXPECT_FALSE(page.HasEntry(name)) << name;
  ASSERT_TRUE(page.Initialize());
  EXPECT_TRUE(lines.Has("initialize done"));
  page.Frame();
  EXPECT_FALSE(page.Exec("GlimmoraLoadResource('/no/such/vr.json')"));
  EXPECT_TRUE(lines.Has("GlimmoraLoadResource /no/such/vr.json not exist"));
  EXPECT_TRUE(page.Exec("GlimmoraUnloadResource()"));
  EXPECT_TRUE(page.Exit());
  EXPECT_EQ(ended, 0);
}

}  // namespace
}  // namespace glimmora
