// The comic sticker: its block, the trigger (countdown on the core timer, or a detected action and the
// wait after it on frame time), the stages, the host's picture on phones and the engine's own comic
// camera, the reset and the release.
#include <gtest/gtest.h>

#include "core/global_flags.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "editor_fixture.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/render_device.h"
#include "scenefx/detect_magic.h"
#include "scenefx/editor_scene_manager.h"

namespace glimmora::scenefx {
namespace {

// A device that says it draws with OpenGL, as a phone's does.
class OpenGLLikeDevice : public tamrixcore::NullRenderDevice {
 public:
  bool IsUsingOpenGL() const override { return true; }
};

// Drives the sticker on two separate times: `now`, which the core timer reads, and the frame time
// given to each update. Keeping them apart lets a test move the countdown without the stage times,
// or the other way round. Tests that leave out OnPhone take the desktop path.
class Comic : public testing::EditorSceneTest {
 protected:
  Comic() {
    // The clock reads the member at each call, so changing `now` is enough to move the core timer.
    rt.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    rt.Get<EditorSceneManager>().Initialize("Sticker", 3);
    comic.Initialize("Sticker", 3);
  }

  // A phone whose host answers the comic requests and plays sounds.
  void OnPhone() {
    // Tests call this before LoadConfig, so the sticker loads with the bridge registered and the
    // phone's source already chosen.
    core::SetFlag("_PLATFORM_ANDROID", value::Bool(true));
    rt.Get<host::BridgeModule>().Register(bridge);
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);  // the phone's source, chosen now
  }

  // A stage file and its bundle: one targetless camera and one render, named after the stage.
  void WriteStage(const std::string& name) {
    tamrixcore::ScenePtr scene = NewScene();
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name + " camera");
    auto camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(node->CreateComponent(tamrixcore::CT_CAMERA));
    camera->Activate();
    // The mask 0x5 is checked again in the desktop test, where the overlay has to take over the
    // layers of the end stage's camera.
    camera->SetLayerMask(0x5);
    tamrixcore::NodePtr shape = scene->CreateNode(tamrixcore::CT_NODE);
    shape->SetName(name + " shape");
    shape->CreateComponent(tamrixcore::CT_RENDER);
    WriteBundle(scene, "comic/stages/" + name + ".bundle");
    dir.Write("comic/stages/" + name + ".json", R"({"scene": "ress:)" + name + R"(.bundle"})");
  }
  // The package with the block's other keys given as JSON members.
  std::string WritePackage(const std::string& keys) {
    // Every package has all three stages and the clip; `keys` only adds members to the block. An
    // empty string leaves the trigger out, which the test without a detect type uses.
    for (const char* stage : {"start", "transition", "end"}) WriteStage(stage);
    dir.Write("comic/music.mp3", "clip");
    return WriteConfig(R"({"DetectMagic": {"StartScene": "stages/start.json",
        "TrasitionScene": "stages/transition.json", "EndScene": "stages/end.json", "Music": "music.mp3")" +
                           (keys.empty() ? "" : ", " + keys) + "}}",
                       "comic");
  }
  // One frame: the clock moves by `clock` seconds, the source updates, then the sticker.
  void Frame(double clock, double frameTime) {
    // The source goes before the sticker so that an action found in this frame is seen by the
    // sticker in the same frame, as the blink test expects.
    now += clock;
    Source().Update(frameTime);
    comic.Update(frameTime);
  }
  detection_sources::basevideodetect& Source() { return rt.Get<detection_sources::videodecet>().Source(); }
  tamrixcore::NodePtr Stage(const std::string& name) { return Named(defaultScene, name); }
  // Throws when no sound player has been made, so it is for use after OnPhone and a load that
  // starts the music.
  const std::vector<std::string>& Music() { return bridge->sound.players.at(0)->calls; }

  double now = 100.0;
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  DetectMagic& comic = rt.Get<DetectMagic>();
};

TEST_F(Comic, ACountdownFiresInTheFrameAfterTheClockFirstPassesItWhateverTheFrameTimes) {
  struct Case {
    const char* name;
    std::vector<double> clock;  // clock seconds before each frame
    double frameTime;           // the frame time, which the countdown ignores
    std::size_t fires;          // the frame (from 1) whose update asks for the picture
  };
  // With a delay of 2, the even steps reach 1, 2 and 2.5 s: 2 is not past the delay, 2.5 is past
  // it at frame 3, and the picture is asked for at frame 4. The last case stands at 2 s for two
  // frames, passes with 2.1 at frame 3 and fires at frame 4.
  const Case cases[] = {{"even steps", {1.0, 1.0, 0.5, 0.5, 0.5}, 0.01, 4},
                        {"one long frame", {3.0, 0.0, 0.0}, 0.01, 2},
                        {"long frame times", {0.5, 0.5, 0.5, 0.5, 0.5, 0.5}, 40.0, 6},
                        {"exactly two is not past", {2.0, 0.0, 0.1, 0.0}, 0.01, 4}};
  OnPhone();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The sticker and the bridge are shared by all cases, so both are emptied first. The clock
    // runs on from the case before, which does no harm because the countdown is measured from the
    // load.
    comic.ReleaseResource();
    bridge->ai.transitions.clear();
    ASSERT_TRUE(
        comic.LoadConfig(WritePackage(R"("DetectType": "Delay", "DetectDelay": 2, "LoadingDuration": 1)")));
    for (std::size_t frame = 1; frame <= c.clock.size(); ++frame) {
      Frame(c.clock[frame - 1], c.frameTime);
      EXPECT_EQ(bridge->ai.transitions.size(), frame >= c.fires ? 1u : 0u) << "frame " << frame;
    }
    ASSERT_EQ(bridge->ai.transitions.size(), 1u);
    // The block gives the loading time in seconds and the host is asked in milliseconds: 1 becomes
    // 1000.
    EXPECT_DOUBLE_EQ(bridge->ai.transitions[0].durationMs, 1000.0);
    // The host gets a texture id other than zero exactly when the start scene has an input
    // texture.
    EXPECT_EQ(bridge->ai.transitions[0].textureId != 0, comic.startScene()->GetInputTexture() != nullptr);
  }
}

TEST_F(Comic, ABlinkAsksForThePictureOnceMoreThanFiveSecondsOfFrameTimeHavePassed) {
  OnPhone();
  ASSERT_TRUE(comic.LoadConfig(WritePackage(R"("DetectType": "Blink")")));
  EXPECT_EQ(comic.detectType(), value::Int(detection_defined::triggerType::Blink));
  // The package names no delay, so this is the default wait.
  EXPECT_DOUBLE_EQ(comic.DetectDelayDuration(), 5.0);
  Source().Initialize("test:palm/", "output%04d.jpg", "point.txt");
  engine.GetFramework().SetDevice(
      std::make_shared<OpenGLLikeDevice>());  // host texture ids taken as they are
  Source().SetTexture(detection_sources::FrameSize(720, 1280), 7u, tamrixcore::PF_R8G8B8A8);
  ASSERT_TRUE(Source().GetVideoSize());
  Frame(1.0, 1.5);
  EXPECT_FALSE(comic.detectFlag());
  bridge->ai.motionResult = host::Numbers{1, 2, 10, 20, 0, 0, 20, 40};  // person 1 blinks
  Frame(1.0, 1.5);
  EXPECT_TRUE(comic.detectFlag());
  EXPECT_TRUE(log.Contains("release start"));
  // The action lasts one frame only. The wait goes on without it, since a trigger once detected
  // need not be repeated.
  bridge->ai.motionResult.reset();
  // 1.5 s of frame time at the blink, then 3, 4.5 and 6: past 5 at the fourth frame from the blink.
  for (int frame = 2; frame <= 4; ++frame) {
    // Checked before the step, so the loop shows that nothing was asked at 1.5, 3 and 4.5 s, and
    // ends with the frame that reaches 6.
    EXPECT_TRUE(bridge->ai.transitions.empty()) << frame;
    Frame(1.0, 1.5);
  }
  EXPECT_EQ(bridge->ai.transitions.size(), 1u);
  Frame(1.0, 1.5);
  EXPECT_EQ(bridge->ai.transitions.size(), 1u) << "asked once";
}

TEST_F(Comic, WithoutADetectTypeTheStartStageShowsAndNothingFires) {
  OnPhone();
  // A missing trigger is logged as an error but does not fail the load: the start stage and the
  // music run as usual.
  ASSERT_TRUE(comic.LoadConfig(WritePackage("")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "No detect type is specified!"));
  EXPECT_TRUE(comic.loadflag());
  EXPECT_EQ(comic.startSceneIndex(), 1);
  ASSERT_NE(comic.startScene(), nullptr);
  EXPECT_NE(comic.startScene()->index(), nullptr);
  // Fifty seconds pass on both times, so neither the countdown nor a wait on frame time can be
  // what holds the trigger back.
  for (int frame = 0; frame < 5; ++frame) Frame(10.0, 10.0);
  EXPECT_FALSE(comic.detectFlag());
  EXPECT_EQ(Music(), (std::vector<std::string>{"LoadSound " + dir / "comic/music.mp3", "PlaySound 0"}));
}

TEST_F(Comic, ADetectTypeThatNamesNoTriggerRequestsNothingAndNeverFires) {
  OnPhone();
  ASSERT_TRUE(comic.LoadConfig(WritePackage(R"("DetectType": "Wink")")));
  // An unknown name leaves the type absent instead of falling back to some trigger, and the load
  // still succeeds.
  EXPECT_TRUE(comic.detectType().isAbsent());
  for (int frame = 0; frame < 3; ++frame) Frame(10.0, 10.0);
  EXPECT_FALSE(comic.detectFlag());
}

TEST_F(Comic, ThePackageWithoutABlockOrFileLoadsNothingAndSaysTrue) {
  // The first config can be read but has no DetectMagic block, and the second does not exist. True
  // therefore does not mean that a sticker is there; loadflag tells that.
  EXPECT_TRUE(comic.LoadConfig(WriteConfig(R"({"scene": "x"})", "plain")));
  EXPECT_TRUE(comic.LoadConfig(dir / "nowhere/config.json"));
  EXPECT_FALSE(comic.loadflag());
  EXPECT_EQ(comic.ResetStickerEffect(), std::nullopt) << "nothing loaded: no answer";
  Frame(1.0, 1.0);  // updates with nothing loaded change nothing
  EXPECT_FALSE(comic.detectFlag());
}

TEST_F(Comic, OnDesktopTheStagesRunOnFrameTimeAndTheEndUsesTheEnginesComic) {
  ASSERT_TRUE(comic.LoadConfig(WritePackage(
      R"("DetectType": "Delay", "DetectDelay": 0.5, "LoadingDuration": 0.25, "TrasitionDuration": 0.1)")));
  // Both nodes are looked up before the first frame, so the same two cameras can be compared after
  // the stage has changed.
  const tamrixcore::NodePtr start = Stage("start camera"), transition = Stage("transition camera");
  Frame(0.6, 0.1);  // the countdown passes
  Frame(0.0, 0.1);  // fires: the picture source is taken, the loading time starts
  EXPECT_TRUE(comic.detectFlag());
  // The frame that fires already counts 0.1 s of loading. With a duration of 0.25, the frames at
  // 0.1 and 0.2 still wait, and the one at 0.3 goes on.
  EXPECT_FALSE(comic.startTransition());
  Frame(0.0, 0.1);
  Frame(0.0, 0.1);  // 0.3 s of loading: the transition begins
  EXPECT_TRUE(comic.transitionFlag());
  // A change of stage moves the drawing from one camera to the other; with both active, the two
  // stages would be drawn together.
  EXPECT_FALSE(start->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)->isActivated());
  EXPECT_TRUE(transition->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA)->isActivated());
  // Each stage takes the next scene index when it is shown: start 1, transition 2, end 3.
  EXPECT_EQ(comic.transitionSceneIndex(), 2);
  Frame(0.0, 0.1);
  // The transition stands at 0.1 s here, which equals its duration and is not yet past it, so one
  // more frame is needed.
  EXPECT_FALSE(comic.endFlag());
  Frame(0.0, 0.1);  // 0.2 s of transition
  ASSERT_TRUE(comic.endFlag());
  EXPECT_EQ(comic.endSceneIndex(), 3);
  EXPECT_TRUE(log.Contains("use engine commic"));
  EXPECT_FALSE(comic.useSDKComic());

  ASSERT_NE(comic.commicCamera(), nullptr);
  EXPECT_EQ(comic.commicCamera()->node->GetName(), "ComicCamera");
  EXPECT_EQ(comic.commicCamera()->GetSequence(), kComicSequence);
  EXPECT_TRUE(comic.commicCamera()->camera->isActivated());
  ASSERT_EQ(comic.commicCamera()->camera->PostEffects().size(), 1u);
  EXPECT_EQ(comic.commicCamera()->camera->PostEffects()[0]->GetScriptPath(), kComicScript);
  ASSERT_NE(comic.sdkComicQuad(), nullptr);
  const EditorScenePtr& end = comic.endScene();
  EXPECT_FALSE(end->GetFirstNode()->isshow) << "the end scene's copy of its input is hidden";
  EXPECT_EQ(comic.sdkComicQuad()->node->Layer(), 0x5u) << "the layers the end scene's first camera draws";
  EXPECT_EQ(comic.sdkComicQuad()->render->GetResourceType(), 3);
  // The overlay's name carries the sequence of the end scene's first camera, so the expected text
  // is built from that camera and not written out.
  EXPECT_EQ(comic.sdkComicQuad()->node->GetName(),
            "SDK_COMIC_BLIT " + std::to_string(end->GetFirstCamera()->GetSequence()));
  // On the engine's path the overlay samples commicTex, which ties the comic camera's side to what
  // the end scene shows.
  EXPECT_EQ(Sampled(comic.sdkComicQuad()->node), comic.commicTex());
}

TEST_F(Comic, OnPhonesTheHostsPictureIsUsedAndTheEnginesComicOnlyWithoutOne) {
  OnPhone();
  for (bool hasPicture : {true, false}) {
    SCOPED_TRACE(hasPicture ? "the host has a picture" : "no host picture");
    // Both rounds use the same sticker and bridge. Without the release, the cleared log and the
    // cleared requests, the second round could pass on what the first one left behind.
    comic.ReleaseResource();
    log.Clear();
    bridge->ai.transitions.clear();
    // The empty answer stands for a host that is still busy; it holds the sticker in its loading
    // time until the answer is changed below.
    bridge->ai.freezeFrame = {};
    ASSERT_TRUE(comic.LoadConfig(
        WritePackage(R"("DetectType": "Delay", "DetectDelay": 0.5, "TrasitionDuration": 0.1)")));
    Frame(1.0, 0.1);
    Frame(0.0, 0.1);  // fires and asks the host
    ASSERT_EQ(bridge->ai.transitions.size(), 1u);
    // No LoadingDuration is given here, so the default of 3 seconds is sent.
    EXPECT_DOUBLE_EQ(bridge->ai.transitions[0].durationMs, 3000.0);
    Frame(0.0, 0.1);
    EXPECT_FALSE(comic.startTransition()) << "the host's time is not over";
    // The first value ends the host's time and the second says whether it has a picture. Only the
    // second differs between the rounds, so it alone decides which comic is used.
    bridge->ai.freezeFrame = {true, hasPicture};
    // Four frames of 0.1 s leave room for the start of the transition and for getting past its 0.1
    // s.
    for (int frame = 0; frame < 4; ++frame) Frame(0.0, 0.1);
    ASSERT_TRUE(comic.endFlag());
    EXPECT_EQ(comic.useSDKComic(), hasPicture);
    // The engine's comic camera is made only as a fallback; with a host picture there is none.
    EXPECT_EQ(comic.commicCamera() != nullptr, !hasPicture);
    EXPECT_TRUE(log.Contains(hasPicture ? "use sdk commic" : "use engine commic"));
    EXPECT_EQ(bridge->ai.transitions.size(), 1u) << "asked once a run";
  }
}

TEST_F(Comic, AResetInTheStartStageRestartsTheMusicAndTheCountdown) {
  OnPhone();
  ASSERT_TRUE(comic.LoadConfig(WritePackage(R"("DetectType": "Delay", "DetectDelay": 2)")));
  Frame(1.5, 0.1);
  // The answer is an optional: true after a reset that was done, and empty when nothing is loaded.
  EXPECT_EQ(comic.ResetStickerEffect(), std::optional<bool>(true));
  EXPECT_EQ(Music(), (std::vector<std::string>{"LoadSound " + dir / "comic/music.mp3", "PlaySound 0",
                                               "StopSound", "PlaySound 0"}));
  EXPECT_EQ(comic.startSceneIndex(), 1);
  EXPECT_EQ(rt.Get<EditorSceneManager>().GetSceneCount(), 1) << "the start stage's own scene again";
  EXPECT_NE(comic.startScene()->index(), nullptr);
  // The clock now stands 3 s after the load but only 1.5 s after the reset. A countdown that had
  // kept its old start would be past 2 and would fire in the next frame.
  Frame(1.5, 0.1);
  Frame(0.0, 0.1);
  EXPECT_FALSE(comic.detectFlag()) << "1.5 s since the reset";
  // This makes 2.5 s since the reset, which is past the delay; the frame after it fires.
  Frame(1.0, 0.1);
  Frame(0.0, 0.1);
  EXPECT_TRUE(comic.detectFlag());
}

TEST_F(Comic, AResetAtTheEndTakesTheOverlayAndTheComicCameraAway) {
  ASSERT_TRUE(comic.LoadConfig(WritePackage(
      R"("DetectType": "Delay", "DetectDelay": 0.5, "LoadingDuration": 0.1, "TrasitionDuration": 0.1)")));
  Frame(1.0, 0.1);
  // The first of these frames fires, the second gets past the 0.1 s of loading, and the fourth
  // gets past the transition. The last two are spare, and the sticker stays in its end stage
  // during them.
  for (int frame = 0; frame < 6; ++frame) Frame(0.0, 0.1);
  ASSERT_TRUE(comic.endFlag());
  // Both are kept before the reset because the sticker gives up its own hold on them; the copies
  // let the test see that the nodes were really released.
  const auto overlay = comic.sdkComicQuad();
  const auto camera = comic.commicCamera();
  EXPECT_EQ(comic.ResetStickerEffect(), std::optional<bool>(true));
  EXPECT_TRUE(overlay->node->isReleased());
  EXPECT_TRUE(camera->node->isReleased());
  EXPECT_EQ(comic.commicCamera(), nullptr);
  EXPECT_FALSE(comic.endFlag());
  // The end scene object is still there after the reset and only its place in the queue is gone,
  // so the null index is the thing to check.
  EXPECT_EQ(comic.endScene()->index(), nullptr) << "the end stage is taken out";
  EXPECT_NE(comic.startScene()->index(), nullptr);
  EXPECT_TRUE(comic.ResetTimeline());
}

TEST_F(Comic, AReleaseBeforeTheTransitionDeletesTheStagesNeverShownAndStopsTheMusic) {
  OnPhone();
  ASSERT_TRUE(comic.LoadConfig(WritePackage(R"("DetectType": "Delay")")));
  // One node of each stage is taken now, since the lookup by name is of no use once the nodes are
  // released.
  const tamrixcore::NodePtr start = Stage("start camera"), transition = Stage("transition shape"),
                            end = Stage("end camera");
  const EditorScenePtr startScene = comic.startScene();
  comic.ReleaseResource();
  // The transition and end stages were loaded but had not been shown, so the sticker still has to
  // delete them itself.
  EXPECT_TRUE(transition->isReleased());
  EXPECT_TRUE(end->isReleased());
  EXPECT_FALSE(start->isReleased()) << "the start stage stays with the manager";
  EXPECT_EQ(startScene->index(), nullptr) << "and leaves the queue";
  EXPECT_EQ(Music().back(), "StopSound");
  EXPECT_FALSE(comic.loadflag());
  EXPECT_EQ(comic.ResetStickerEffect(), std::nullopt);
}

TEST_F(Comic, AReleaseAfterTheEndStageDeletesNoStage) {
  ASSERT_TRUE(comic.LoadConfig(WritePackage(
      R"("DetectType": "Delay", "DetectDelay": 0.5, "LoadingDuration": 0.1, "TrasitionDuration": 0.1)")));
  Frame(1.0, 0.1);
  for (int frame = 0; frame < 6; ++frame) Frame(0.0, 0.1);
  ASSERT_TRUE(comic.endFlag());
  const tamrixcore::NodePtr transition = Stage("transition shape"), end = Stage("end camera");
  const auto camera = comic.commicCamera();
  comic.ReleaseResource();
  // Counterpart of the test above: stages that have been shown are no longer deleted by the
  // sticker's release. The comic camera is the sticker's own in either case and goes with it.
  EXPECT_FALSE(transition->isReleased());
  EXPECT_FALSE(end->isReleased());
  EXPECT_TRUE(camera->node->isReleased());
}

}  // namespace
}  // namespace glimmora::scenefx
