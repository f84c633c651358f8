// Start-up and the frame loop through main: the frame time and its rate log, the package block only
// while a package is loaded and never re-entered, the always-block every frame, and the touch and
// gesture input as events on the bus.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "blueprint_defined/bluedefined.h"
#include "blueprint_events/event_dispatcher.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "entry_fixture.h"
#include "feature/capabilities.h"
#include "feature_recorder.h"
#include "platform/tamrixcore/action_system.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/nodes/camera_node.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

namespace Event = blueprint_defined::Event;
using entry_testing::CountOf;
using entry_testing::EntryTest;
using entry_testing::First;
using entry_testing::InstallRecorder;
using entry_testing::Journal;

// Drives the camera entry through start-up, frames, loads and host input, and checks what each
// step makes the features and the event bus do. Recorder modules put in feature slots write their
// calls into a journal, while Heard collects events from the bus, so the tests can compare order
// as well as presence. Timed tests read a clock that moves only when `now` is changed. Several
// tests run a second SyncUpdate from inside a callback, standing for a host that runs a frame
// while a feature is suspended. Recorders go in before Initialize, and the journal is usually
// cleared after it so that set-up calls do not mix with frame calls.
class FrameLoopTest : public EntryTest {
 protected:
  CameraEntry& MakeTimed() {
    CameraEntry& main = Make();
    // The clock reads the fixture's `now` on each call, so entries made later in the same test
    // share the one time.
    main.SetClock([this] { return now; });
    return main;
  }
  // Starts the entry with the sticker system and the stylish chain writing into `journal`; answers
  // the sticker system's recorder.
  entry_testing::RecordingFeature& StartRecordingStickerAndStylish(CameraEntry& main) {
    // The reference points into the module that the entry now owns, so it must not be used once
    // that slot is replaced or the entry is gone.
    auto& sticker = InstallRecorder(main, feature::modules::kSticker, journal);
    InstallRecorder(main, feature::modules::kStylishFilters, journal);
    main.Initialize();
    return sticker;
  }
  double now = 100;
  Journal journal;
};

// Hears one source's event types on the bus.
struct Heard {
  Heard(std::string_view source, std::initializer_list<std::string_view> types) {
    // The bus belongs to the current runtime, so build a Heard after the entry of the test it
    // listens to.
    auto& bus = runtime::Current().Get<blueprint_events::EventDispatcher>();
    for (std::string_view type : types) {
      // The function holds `this`, so a Heard must stay where it was built and not be copied or
      // moved. It adds to events and params together, so equal indexes describe the same event.
      funcs.push_back(value::MakeFunction("heard", [this, type](const value::Values& args) {
        events.emplace_back(type);
        if (order) order->push_back(std::string(type));
        params.push_back(value::Arg(args, 1));
        return value::Values{};
      }));
      bus.RegisterCallback(value::Value(source), value::Value(type), funcs.back(), value::Value(owner));
    }
  }
  value::TablePtr owner = value::Table::Make();
  std::vector<value::FunctionPtr> funcs;
  std::vector<std::string> events;
  std::vector<value::Value> params;
  std::vector<std::string>* order = nullptr;  // shared between sources, when set
};

TEST_F(FrameLoopTest, LongStepsCountAsThreeHundredths) {
  const struct { double step, answer; } cases[] = {{0.0999, 0.0999}, {0.1, 0.03}, {2.5, 0.03}};
  for (const auto& c : cases) {
    // Starting at 0 keeps the step exact. From 100, adding 0.1 and subtracting again gives
    // slightly less than 0.1, which would fall below the limit that the second case tests.
    now = 0;
    CameraEntry& main = MakeTimed();
    main.Initialize();
    now += c.step;
    EXPECT_NEAR(main.Timespan(), c.answer, 1e-9) << c.step;
  }
}

TEST_F(FrameLoopTest, TheRateIsLoggedAboutEveryFiveSecondsOfRawTime) {
  CameraEntry& main = MakeTimed();
  main.Initialize();
  log.Clear();
  // 151 frames of a thirtieth make about 5.03 seconds, one frame past five, so rounding in the sum
  // cannot leave the total just short of the log.
  for (int frame = 0; frame < 151; ++frame) {
    now += 1.0 / 30;
    main.SyncUpdate();
  }
  EXPECT_EQ(log.Count("logic fps "), 1u);
  EXPECT_TRUE(log.Contains("logic fps 30.0") || log.Contains("logic fps 29.9"));
  CameraEntry& other = MakeTimed();
  other.Initialize();
  log.Clear();
  for (int frame = 0; frame < 3; ++frame) {  // 3 raw seconds counted though each answers 0.03
    // Raw time reaches 2, 4 and then 6 seconds, passing five on the last frame. The shortened
    // steps would add up to only 0.09 and log nothing.
    now += 2.0;
    other.SyncUpdate();
  }
  EXPECT_EQ(log.Count("logic fps "), 1u);
}

TEST_F(FrameLoopTest, InitializeSetsUpTheFeaturesInOrderAndRegistersTheCallbacks) {
  CameraEntry& main = Make();
  Journal journal;
  // Installed in a different order from the one expected below, which shows that the entry sets
  // the order. The skin smoothing recorder is expected to stay silent during Initialize.
  InstallRecorder(main, feature::modules::kFilter, journal);
  InstallRecorder(main, feature::modules::kSceneLoader, journal);
  InstallRecorder(main, feature::modules::kBackground, journal);
  InstallRecorder(main, feature::modules::kSkinSmooth, journal);
  main.SetAgent(value::Value(main.Object()));
  EXPECT_TRUE(main.Initialize());
  EXPECT_EQ(journal,
            (Journal{"SceneLoader:Initialize", "filter:Initialize", "backgroundmanager:Initialize"}));
  auto& framework = runtime::Current().Get<tamrixcore::Engine>().GetFramework();
  using Kind = tamrixcore::Framework::CallbackKind;
  EXPECT_EQ(framework.CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_TRUE(log.Contains("initialize done"));
  EXPECT_TRUE(main.Exit());
  // Exit has to withdraw the callbacks that Initialize registered, or the framework would keep
  // calling into an entry that has shut down.
  EXPECT_EQ(framework.CallbackCount(Kind::SyncUpdate), 0u);
  EXPECT_EQ(framework.CallbackCount(Kind::Touch), 0u);
  EXPECT_EQ(framework.CallbackCount(Kind::Keyboard), 0u);
}

TEST_F(FrameLoopTest, WithoutAPackageOnlyTheAlwaysBlockUpdates) {
  CameraEntry& main = MakeTimed();
  Journal journal;
  InstallRecorder(main, feature::modules::kSticker, journal);
  InstallRecorder(main, feature::modules::kComic, journal);
  auto& stylish = InstallRecorder(main, feature::modules::kStylishFilters, journal);
  InstallRecorder(main, feature::modules::kEditorStylish, journal);
  main.Initialize();
  journal.clear();
  now += 0.02;
  main.SyncUpdate();
  // The sticker and comic recorders are installed too, so their absence shows that the package
  // block was skipped.
  EXPECT_EQ(journal, (Journal{"stylishFilters:Update", "EditorStyishManager:Update"}));
  EXPECT_NEAR(stylish.lastTimespan, 0.02, 1e-9);
  // Set by hand to open the package block without loading a package. The next frame must run that
  // block first and the always-block after it.
  main.State().isloaded = true;
  journal.clear();
  main.SyncUpdate();
  EXPECT_EQ(journal, (Journal{"glimmora:Update", "detectmagic:Update", "stylishFilters:Update",
                              "EditorStyishManager:Update"}));
}

TEST_F(FrameLoopTest, ADisabledMainScriptStopsSyncUpdateBeforeTiming) {
  CameraEntry& main = MakeTimed();
  Journal journal;
  InstallRecorder(main, feature::modules::kStylishFilters, journal);
  main.Initialize();
  journal.clear();
  main.State().syncUpdateDisable = true;
  // A full second passes, yet begintime stays at 100 and fps at 0, because the disabled frame
  // returns before it reads the time.
  now += 1;
  main.SyncUpdate();
  EXPECT_TRUE(journal.empty());
  EXPECT_EQ(main.State().begintime, 100);
  EXPECT_EQ(main.State().fps, 0);
}

TEST_F(FrameLoopTest, AFrameInsideTheRunningPackageBlockSkipsIt) {
  CameraEntry& main = MakeTimed();
  auto& sticker = StartRecordingStickerAndStylish(main);
  main.State().isloaded = true;
  bool nested = false;
  sticker.onUpdate = [&] {  // the feature yields and the host runs the next frame meanwhile
    // Keeps the recursion to one level even if the entry were to let the inner frame into the
    // package block.
    if (nested) return;
    nested = true;
    main.SyncUpdate();
  };
  journal.clear();
  main.SyncUpdate();
  // The outer frame updates the sticker system, the inner frame skips that block and updates the
  // stylish chain, then the outer frame reaches its own stylish update.
  EXPECT_EQ(journal, (Journal{"glimmora:Update", "stylishFilters:Update", "stylishFilters:Update"}));
  // Both marks must be down again after the outer frame, or later frames would go on skipping
  // their blocks.
  EXPECT_FALSE(main.State().running);
  EXPECT_FALSE(main.State().runningsync);
}

TEST_F(FrameLoopTest, AFrameInsideTheDetectionStepSkipsItAndRunsItsBody) {
  CameraEntry& main = Make({.platform = Platform::Android});
  InstallRecorder(main, feature::modules::kStylishFilters, journal);
  main.Initialize();
  runtime::Current().Get<detection::faceseg>().SetSegMark(detection_defined::detectType::HandClassify, true);
  int detections = 0;
  // A new-frame callback of the detection input runs the host's next frame meanwhile.
  const value::FunctionPtr nested = value::MakeFunction("nested frame", [&](const value::Values&) {
    // Only the first call runs a nested frame. Had the inner frame entered the detection step, the
    // count would reach 2 instead of 1.
    if (++detections == 1) main.SyncUpdate();
    return value::Values{};
  });
  main.Runtime().Get<detection_sources::videodecet>().Source().AddNewframeCallback(nested);
  journal.clear();
  main.SyncUpdate();
  EXPECT_EQ(detections, 1);
  EXPECT_EQ(journal, (Journal{"stylishFilters:Update", "stylishFilters:Update"}));
  EXPECT_FALSE(main.State().runningsync);
  // An ordinary frame afterwards detects again, so the guard was released.
  main.SyncUpdate();
  EXPECT_EQ(detections, 2);
}

TEST_F(FrameLoopTest, InitializeBuildsTheEmptyImageAndTheLitAndSceneTimeSlots) {
  CameraEntry& main = Make();
  // Empty before Initialize, which ties the image found later to that call.
  EXPECT_EQ(render::emptyimage::GetImage(runtime::Current()), nullptr);
  main.Initialize();
  EXPECT_NE(render::emptyimage::GetImage(runtime::Current()), nullptr);
  const auto& vocabulary = runtime::Current().Get<tamrixcore::ShaderEntity>();
  for (std::string_view slot : {"SKY_BOX", "TEXTURE_ALDEBO", "TEXTURE_EMSSION"})
    EXPECT_TRUE(vocabulary.Find(slot).has_value()) << slot;
}

TEST_F(FrameLoopTest, RecordCallsBetweenFramesFoldIntoOneEvent) {
  // Two starts and one stop leave a recording open and give a start; one of each gives a stop; no
  // calls give no event.
  const struct {
    int starts, stops;
    std::vector<std::string> heard;
  } cases[] = {{2, 1, {"RecordStart"}}, {1, 1, {"RecordStop"}}, {0, 0, {}}};
  for (const auto& c : cases) {
    CameraEntry& main = Make();
    main.Initialize();
    Heard heard(Event::RecordComponent, {Event::RecordEvent::Start, Event::RecordEvent::Stop});
    for (int i = 0; i < c.starts; ++i) main.OnRecordStart();
    for (int i = 0; i < c.stops; ++i) main.OnRecordStop();
    main.SyncUpdate();
    EXPECT_EQ(heard.events, c.heard) << c.starts << " " << c.stops;
  }
}

TEST_F(FrameLoopTest, TouchPointsWithoutAListenerPushNothing) {
  CameraEntry& main = Make();
  main.Initialize();
  // Only the press type has a listener, so of the two points sent below the move is dropped and
  // the press arrives with its index, 7.
  Heard heard(Event::TouchGlobalPath, {Event::TouchGlobalEvent::TOUCH_PRESS});
  auto touch = std::make_shared<tamrixcore::TouchInfo>();
  touch->AddPoint(tamrixcore::TouchInfo::TT_PRESS, 7, {0.5f, -0.5f});
  touch->AddPoint(tamrixcore::TouchInfo::TT_MOVE, 8, {0.1f, 0.1f});
  main.CallEntry("OnTouch", {value::Value(touch)});
  ASSERT_EQ(heard.events, (std::vector<std::string>{"TouchPress"}));
  const value::TablePtr params = heard.params[0].asTable();
  ASSERT_TRUE(params);
  EXPECT_EQ(params->get("index").asInteger(), 7);
}

TEST_F(FrameLoopTest, GesturesScaleBeforeRotateAndUnknownPhasesAreSkipped) {
  CameraEntry& main = Make();
  main.Initialize();
  using Sensors = tamrixcore::SensorsTrackingComponent;
  auto& sensors = runtime::Current().Get<tamrixcore::Engine>().GetActionSystem();
  // Rotate is queued before scale, so the order heard comes from the entry and not from the queue.
  sensors.PushSensorData(Sensors::ORVEL_SENSOR_GESTURE_ROTATE, {Sensors::VALUE_GESTURE_END, 30, 0, 0});
  sensors.PushSensorData(Sensors::ORVEL_SENSOR_GESTURE_SCALE, {Sensors::VALUE_GESTURE_BEGIN, 1.5, 0, 0});
  // 7 is not a phase the entry knows, so this reading must not add a second scale event.
  sensors.PushSensorData(Sensors::ORVEL_SENSOR_GESTURE_SCALE, {7, 2, 0, 0});
  std::vector<std::string> order;
  Heard scale(Event::GestureScalePath, {Event::GestureGlobalEvent::GESTURE_BEGIN});
  Heard rotate(Event::GestureRotatePath, {Event::GestureGlobalEvent::GESTURE_END});
  // Both listeners write into one list, since their separate lists cannot show which source came
  // first.
  scale.order = rotate.order = &order;
  main.SyncUpdate();
  EXPECT_EQ(order, (std::vector<std::string>{"GestureBegin", "GestureEnd"}));
  EXPECT_EQ(scale.events, (std::vector<std::string>{"GestureBegin"}));
  EXPECT_EQ(rotate.events, (std::vector<std::string>{"GestureEnd"}));
}

TEST_F(FrameLoopTest, FramesDuringASuspendedLoadSkipThePackageBlockOnlyWhileNothingIsLoaded) {
  CameraEntry& main = MakeTimed();
  auto& sticker = StartRecordingStickerAndStylish(main);
  // Runs inside LoadConfig, before the load has finished, so that frame still counts as having no
  // package and updates only the stylish chain.
  sticker.onLoad = [&] { main.SyncUpdate(); };  // the load suspends and the host runs a frame
  journal.clear();
  std::string config = ::testing::TempDir() + "frame_loop_config.json";
  std::ofstream(config) << "{}";
  EXPECT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_EQ(journal, (Journal{"glimmora:LoadConfig", "stylishFilters:Update"}));
  journal.clear();
  main.SyncUpdate();
  EXPECT_EQ(journal, (Journal{"glimmora:Update", "stylishFilters:Update"}));
  std::remove(config.c_str());
}

TEST_F(FrameLoopTest, TheScreenRotationIsPushedOnlyWithBothListenersAndTheHostsAnswer) {
  namespace Rotation = Event::ScreenRotationEvent;
  CameraEntry& main = Make();
  bridge->ai.screenRotation = 270;
  main.Initialize();
  // This listens on the right source but to another type, so the first frame runs without a
  // listener for the rotation change itself.
  Heard sourceOnly(Event::ScreenRotationChangePath, {"Other"});
  main.SyncUpdate();
  EXPECT_TRUE(sourceOnly.events.empty());
  Heard heard(Event::ScreenRotationChangePath, {Rotation::SCREEN_ROTATION_CHANGE});
  main.SyncUpdate();
  ASSERT_EQ(heard.events.size(), 1u);
  EXPECT_EQ(heard.params[0].asInteger(), 270);
  // Both listeners are still registered, so the count staying at 1 is due to the withdrawn
  // operation alone.
  bridge->ai.Withdraw(host::AIOperation::GetScreenRotation);
  main.SyncUpdate();  // a bridge without the operation: no event
  EXPECT_EQ(heard.events.size(), 1u);
}

// A scene loader that holds a sticker scene from its load to its release.
class StickerSceneLoader : public feature::FeatureModule, public feature::SceneHolding {
 public:
  StickerSceneLoader() : feature::FeatureModule("SceneLoader") {}
  // An assignment, not a comparison: it marks the scene as held and answers true for a successful
  // load.
  bool LoadConfig(const std::string&) override { return held = true; }
  bool ReleaseResource() override {
    held = false;
    return true;
  }
  bool HoldsStickerScene() const override { return held; }
  // Leaves `held` alone, so only ReleaseResource ends the hold.
  void ReleaseAllResource() override {}
  bool held = false;
};

TEST_F(FrameLoopTest, TheMainCameraIsOffWhileAStickerSceneIsHeldAndBackOnAfterTheUnload) {
  CameraEntry& main = Make();
  main.Features().Install(feature::modules::kSceneLoader, std::make_unique<StickerSceneLoader>());
  main.Initialize();
  const auto camera = main.MainCamera()->GetNode();
  // Switched on first, so that finding it off after the frame can only be the entry's doing.
  camera->Activate();
  std::string config = ::testing::TempDir() + "sticker_scene_config.json";
  std::ofstream(config) << "{}";
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  main.SyncUpdate();
  EXPECT_FALSE(camera->isActivated());
  // Switched on again behind the entry's back to show that each frame turns it off, not just the
  // first one after the load.
  camera->Activate();
  main.SyncUpdate();  // every frame while the scene is held
  EXPECT_FALSE(camera->isActivated());
  EXPECT_TRUE(main.GlimmoraUnloadResource());
  // Checked before another frame runs, so the unload itself must turn the camera back on. The
  // frame after it must then leave it on.
  EXPECT_TRUE(camera->isActivated());
  main.SyncUpdate();
  EXPECT_TRUE(camera->isActivated());
  std::remove(config.c_str());
}

}  // namespace
}  // namespace glimmora::camera
