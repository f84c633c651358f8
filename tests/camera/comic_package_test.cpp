// The comic sticker through the camera entry: the EditorScene slot sets the editor-scene manager up on
// the Sticker layer, the DetectMagic slot loads a package's block last in the chain, plays its stages
// on the entry's frames, answers ResetStickerEffect and ResetTimeline, and goes with the unload.
#include <gtest/gtest.h>

#include <string>

#include "entry_fixture.h"
#include "platform/corelib/timer_system.h"
#include "render/queue/render_queue.h"
#include "scene_package.h"
#include "scenefx/detect_magic.h"
#include "scenefx/editor_scene_manager.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using entry_testing::First;
using scene_testing::WriteScenePackage;

class ComicPackageTest : public EntryTest {
 protected:
  // Three stages, each a package scene's folder whose config.json is the stage file.
  std::string WriteComicPackage() {
    for (const char* stage : {"start", "transition", "end"})
      WriteScenePackage(dir / ("comic/" + std::string(stage)));
    return dir.Write("comic/config.json", R"({"DetectMagic": {"StartScene": "start/config.json",
        "TrasitionScene": "transition/config.json", "EndScene": "end/config.json", "Music": "music.wav",
        "DetectType": "Delay", "DetectDelay": 0.1, "LoadingDuration": 0.05, "TrasitionDuration": 0.05}})");
  }
  scenefx::EditorSceneManager& Manager() { return runtime::Current().Get<scenefx::EditorSceneManager>(); }
  scenefx::DetectMagic& Comic() { return runtime::Current().Get<scenefx::DetectMagic>(); }

  testing::TempDir dir;
  double now = 0;
};

TEST_F(ComicPackageTest, TheEntryPlaysTheStagesAndPassesTheResetsOn) {
  CameraEntry& main = Make();
  main.SetClock([this] { return now; });
  runtime::Current().Get<corelib::ITimerSystem>().SetClock([this] { return now; });
  ASSERT_TRUE(main.Initialize());
  EXPECT_FALSE(main.Features().IsAbsent(feature::modules::kEditorScene));
  EXPECT_FALSE(main.Features().IsAbsent(feature::modules::kComic));
  EXPECT_EQ(Manager().prevLayer(), "Sticker");
  EXPECT_EQ(Manager().resourceType(), 3);
  EXPECT_TRUE(main.CallEntry("ResetStickerEffect")->empty()) << "nothing loaded: no answer";

  ASSERT_TRUE(main.GlimmoraLoadResource(WriteComicPackage()));
  ASSERT_TRUE(Comic().loadflag());
  ASSERT_NE(Comic().startScene(), nullptr);
  EXPECT_NE(Comic().startScene()->index(), nullptr) << "the start stage draws after the Sticker layer";
  for (int frame = 0; frame < 12 && !Comic().endFlag(); ++frame) {
    now += 1.0 / 30.0;
    main.SyncUpdate();
  }
  EXPECT_TRUE(Comic().endFlag());
  EXPECT_TRUE(log.Contains("use engine commic"));

  const value::Values reset = *main.CallEntry("ResetStickerEffect");
  ASSERT_EQ(reset.size(), 1u);
  EXPECT_EQ(reset[0], value::Bool(true));
  EXPECT_FALSE(Comic().endFlag());
  EXPECT_EQ(First(main.CallEntry("ResetTimeline")), value::Bool(true));

  const scenefx::EditorScenePtr start = Comic().startScene();
  EXPECT_TRUE(main.GlimmoraUnloadResource());
  EXPECT_FALSE(Comic().loadflag());
  EXPECT_EQ(start->index(), nullptr) << "the current stage leaves the queue with the package";
  EXPECT_TRUE(main.CallEntry("ResetStickerEffect")->empty());
}

}  // namespace
}  // namespace glimmora::camera
