// main_cutter as a page entry of the shell: what its loading does (the page's scene made the default
// one, the compiler line on Android), the globals and registry outside editor mode and only its own
// _Agent in editor mode, and its constants.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/global_flags.h"
#include "pages/cutter/main_cutter.h"
#include "platform/corelib/log.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::pages::cutter {
namespace {

std::unique_ptr<main_cutter> Load(std::optional<core::Platform> platform, bool editor) {
  core::HostFlags flags = core::Flags();
  flags.platform = platform;
  flags.editor = editor;
  core::SetFlags(flags);
  return std::make_unique<main_cutter>(runtime::Current(), platform == core::Platform::Windows,
                                       [] { return 0.0; });
}

TEST(MainCutterPage, LoadingMakesThePagesSceneTheDefaultAndSaysTheCompilerLineOnAndroid) {
  struct Case {
    std::optional<core::Platform> platform;
    bool jitLine;
  };
  for (const Case& c : {Case{core::Platform::Android, true}, Case{core::Platform::IOS, false},
                        Case{core::Platform::Windows, false}}) {
    render::SetDefaultSceneName("elsewhere");
    corelib::LogCapture log;
    const std::unique_ptr<main_cutter> page = Load(c.platform, false);
    EXPECT_EQ(render::DefaultSceneName(), "video_cutter");
    EXPECT_EQ(log.Contains("turn off jit"), c.jitLine);
    EXPECT_EQ(page->Name(), "main_cutter");
  }
  EXPECT_STREQ(main_cutter::TAG, "main_cutter");
  EXPECT_EQ(main_cutter::SEQUENCE_MIX_EFFECT, 3000);
  EXPECT_EQ(main_cutter::SEQUENCE_TOUCH_MAGIC, 4000);
  EXPECT_EQ(main_cutter::SEQUENCE_SDF_SUBTITLE, 5000);
}

TEST(MainCutterPage, OutsideEditorModeItSetsItsGlobalsAndOffersTheRegistry) {
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Android, false);
  EXPECT_FALSE(page->EditorMode());
  for (const char* global : {"g_callbackhandle", "gMain", "_NeedPause"})
    EXPECT_FALSE(page->Global(global).isNil()) << global;
  EXPECT_TRUE(page->HasEntry("RegisterCallback"));
  EXPECT_TRUE(page->HasEntry("CallbackFunction"));
  EXPECT_TRUE(page->HasEntry("SetMixeffect"));
}

TEST(MainCutterPage, InEditorModeOnlyItsAgentIsSetAndTheRegistryIsAbsent) {
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Windows, true);
  EXPECT_TRUE(page->EditorMode());
  for (const char* global : {"g_callbackhandle", "gMain", "_NeedPause"})
    EXPECT_TRUE(page->Global(global).isNil()) << global;
  EXPECT_FALSE(page->HasEntry("RegisterCallback"));
  EXPECT_FALSE(page->HasEntry("CallbackFunction"));
  EXPECT_EQ(page->Agent().asTable(), page->Object());
  EXPECT_TRUE(page->HasEntry("SetTouchMagic"));
}

TEST(MainCutterPage, AnyOperationStartsThePageAndTheFieldsFollowTheHost) {
  const std::unique_ptr<main_cutter> page = Load(core::Platform::Android, false);
  EXPECT_EQ(page->cutterScene, nullptr);
  const std::optional<value::Values> answer =
      page->CallEntry("UpdateFrameIndexAndPts", {value::Int(7), value::Num(280.0)});
  ASSERT_TRUE(answer && !answer->empty());
  EXPECT_EQ(answer->front(), value::Bool(true));
  ASSERT_NE(page->cutterScene, nullptr);
  EXPECT_EQ(page->cutterScene->GetName(), "video_cutter");
  ASSERT_NE(page->mainCamera, nullptr);
  EXPECT_EQ(page->frameIndex, 7);
  EXPECT_EQ(page->lastpts, 280.0);
  EXPECT_FALSE(page->previewMode);
  EXPECT_EQ(page->rendertarget, nullptr);
  EXPECT_EQ(page->CallEntry("UpdateFrameIndexAndPts", {value::Value("seven"), value::Num(1)}), std::nullopt)
      << "refused: no answer";
  EXPECT_EQ(page->frameIndex, 7);
  page->Exit();
  EXPECT_EQ(page->cutterScene, nullptr);
}

}  // namespace
}  // namespace glimmora::pages::cutter
