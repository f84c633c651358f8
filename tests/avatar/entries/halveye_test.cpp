// The eye-model test entry as the desktop test host drives it: made by name with its agent, Initialize
// over the shipped doll packages below the test-case root (or a copy of them missing one), the turn by
// the frames the framework runs on a core timer driven by hand, touches the framework dispatches,
// the camera with its bloom, the lights and the shadow pipeline, and Abort.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/entries/halveye.h"
#include "avatar/halvine3d/event_observer.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/model/item_node_value.h"
#include "avatar/halvine3d/model/skined_render_node.h"
#include "avatar/halvine3d/node_manager.h"
#include "feature/page_entry.h"
#include "platform/corelib/application.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::entries {
namespace {

namespace fs = std::filesystem;
using Kind = tamrixcore::Framework::CallbackKind;
using Touch = tamrixcore::TouchInfo;

constexpr double kPi = 3.14159265358979323846;

// The turn about +y by `degrees`, worked by hand: (cos(a/2), 0, sin(a/2), 0).
maths::Quaternion TurnAboutY(double degrees) {
  // Dividing by 360 turns degrees into radians and halves the angle in one step. For 22.5 degrees,
  // half is 0.19635 and the result is about (0.98079, 0, 0.19509, 0), w first.
  const double half = degrees * kPi / 360.0;
  return maths::Quaternion(static_cast<float>(std::cos(half)), 0.0f, static_cast<float>(std::sin(half)),
                           0.0f);
}

// Compares two rotations component by component, after flipping got when its four-component dot
// product with want is negative. So (-1, 0, 0, 0) passes against (1, 0, 0, 0). The tolerance
// applies to a component, not to the angle: 1e-4 admits an error of roughly a hundredth of a
// degree for the small turns used here.
void ExpectQuaternionNear(const maths::Quaternion& got, const maths::Quaternion& want, float tolerance) {
  // q and -q are one rotation.
  const float sign = got.w * want.w + got.x * want.x + got.y * want.y + got.z * want.z < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(sign * got.w, want.w, tolerance);
  EXPECT_NEAR(sign * got.x, want.x, tolerance);
  EXPECT_NEAR(sign * got.y, want.y, tolerance);
  EXPECT_NEAR(sign * got.z, want.z, tolerance);
}

// Holds an entry that is made but not yet initialized. Each test calls Initialize itself, so it
// can first set the clock, the resolution or the test-case root, or start a log capture.
class Halveye : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    // The clock reads the fixture's `now` at each call, so assigning to that member is all a test
    // does to move time.
    runtime.Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    ASSERT_TRUE(Framework().SetResolution({72, 128}));
    entry = runtime.Get<feature::PageEntries>().Make(kHalveye, runtime);
    ASSERT_TRUE(entry);
    // The entry is its own agent here. This happens before the first CallEntry, and a test that
    // makes another entry has to repeat it.
    entry->SetAgent(value::Value(entry->Object()));
  }
  // The cast is unchecked. It holds because `entry` is made under kHalveye, both in SetUp and in
  // the frame-rate test.
  halveye& Main() { return static_cast<halveye&>(*entry); }
  tamrixcore::Framework& Framework() { return runtime.Get<tamrixcore::Engine>().GetFramework(); }
  // Looks the manager up on each call instead of keeping a reference, so a test that initializes
  // more than one entry reads the current one. The result is dereferenced, so a node manager has
  // to exist by then.
  halvine3d::NodeManager& Nodes() {
    return *halvine3d::NodeManagerOf(runtime.Get<halvine3d::halvine3D>().GetNodeMgr());
  }
  // True when the operation was answered with exactly one value and that value is truthy. No
  // answer, an empty list and a false value all give false, so one ASSERT_TRUE covers them.
  bool Initialize() {
    const std::optional<value::Values> answer = entry->CallEntry("Initialize");
    return answer && answer->size() == 1 && answer->front().truthy();
  }
  // One host frame `seconds` after the last.
  void Frame(double seconds) {
    // Time moves before the callbacks run, so the step they measure in this frame is `seconds`. In
    // the other order each step would arrive one frame late.
    now += seconds;
    Framework().Frame(0);
  }
  // Sends a touch of one point, id 0, through the framework instead of calling OnTouch, so the
  // registered touch callback is exercised too.
  void Touched(Touch::TouchType type, float x, float y) {
    auto touch = std::make_shared<Touch>();
    touch->AddPoint(type, 0, {x, y});
    Framework().DispatchTouch(touch);
  }
  // The shipped doll packages copied below a test-case root of the test's own.
  fs::path CopyOfThePackages() {
    // The shipped path is read from the current root, before SetTestCaseRoot below replaces it.
    // Afterwards the same expression would name the copy. Call this before Initialize, so that the
    // packages are loaded from the copy.
    const fs::path shipped =
        fs::path(runtime.Get<corelib::IFileSystem>().GetTestCaseRoot()) / "documents/tavia";
    const fs::path copy = folder.path() / "testcase";
    // A recursive fs::copy creates the last directory of its target but not the parents, so
    // `documents` has to exist first.
    fs::create_directories(copy / "documents");
    fs::copy(shipped, copy / "documents/tavia", fs::copy_options::recursive);
    runtime.Get<corelib::IFileSystem>().SetTestCaseRoot(copy.string());
    return copy / "documents/tavia";
  }

  runtime::Runtime& runtime = runtime::Current();
  ::glimmora::testing::TempDir folder;
  double now = 100;
  // Declared last and therefore destroyed first, while the clock value and the temporary folder
  // still exist.
  std::unique_ptr<feature::PageEntry> entry;
};

TEST_F(Halveye, IsServedUnderItsNameAndItsModulePath) {
  const feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  // Both spellings have to lead to the same class; the dynamic_cast below checks the type that was
  // really made.
  for (const char* name : {"halveye", "scrs:halvine3d/halveye"}) {
    std::unique_ptr<feature::PageEntry> made = entries.Make(name, runtime);
    ASSERT_TRUE(made) << name;
    EXPECT_NE(dynamic_cast<halveye*>(made.get()), nullptr) << name;
    // Operations are called by name through CallEntry, so this looks for the names and runs none
    // of them.
    for (const char* operation : {"Initialize", "Update", "OnTouch", "Abort", "Timespan", "CreateCameras"})
      EXPECT_TRUE(made->HasEntry(operation)) << name << " " << operation;
  }
}

TEST_F(Halveye, InitializeLogsItsEndAnswersTrueAndRegistersTheFrameAndTouchCallbacks) {
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "initialize done"));
  EXPECT_FALSE(log.Contains(corelib::LogLevel::Error, "")) << "every shipped package loads";
  // Exactly one callback of each kind: a second registration would run the step or the touch
  // handling twice for one event.
  EXPECT_EQ(Framework().CallbackCount(Kind::SyncUpdate), 1u);
  EXPECT_EQ(Framework().CallbackCount(Kind::Touch), 1u);
  EXPECT_TRUE(runtime.Get<render::RenderQueue>().Initialized());
  // A turn of 0 degrees is the identity (1, 0, 0, 0): no frame has run yet, so the doll starts
  // unturned.
  ExpectQuaternionNear(Nodes().parentNode()->GetLocalRotation(), TurnAboutY(0), 1e-6f);
}

// The main camera: (0, 0, 1) looking at the origin with y up, perspective from 1 to 5, active, with a
// post effect holding the bloom's script.
TEST_F(Halveye, TheMainCameraLooksDownTheAxisWithThePostEffectOfTheBloom) {
  ASSERT_TRUE(Initialize());
  ASSERT_TRUE(Main().maincamera);
  const tamrixcore::CameraPtr camera = Main().maincamera->GetNode();
  EXPECT_TRUE(camera->isActivated());
  EXPECT_EQ(camera->GetProjectionType(), tamrixcore::PJ_PERSPECTIVE);
  EXPECT_FLOAT_EQ(camera->GetNear(), 1.0f);
  EXPECT_FLOAT_EQ(camera->GetFar(), 5.0f);
  EXPECT_EQ(Main().maincamera->GetPosition(), maths::vector3(0, 0, 1));
  // From (0, 0, 1) to the origin the unit direction is (0, 0, -1). It is a computed value, so it
  // is compared with a tolerance, unlike the position above.
  const maths::vector3 forward = Main().maincamera->GetForward();
  EXPECT_NEAR(forward.x, 0.0f, 1e-6f);
  EXPECT_NEAR(forward.y, 0.0f, 1e-6f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-6f);
  ASSERT_TRUE(Main().bloom);
  const tamrixcore::PostEffectPtr effect = Main().bloom->GetPostEffect();
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->GetScriptPath(), "comm:script/tamrixutility/posteffect/halvine_blur");
  // The size is asserted first because front() of an empty vector is undefined. The next check
  // compares pointers: the camera has to hold the bloom's own effect, not an equal one.
  ASSERT_EQ(camera->PostEffects().size(), 1u);
  EXPECT_EQ(camera->PostEffects().front(), effect);
}

// On the GPU device the bloom's script runs at its queue, 100, and spills the glow of the bright top
// onto the black around the doll: a pixel of background a few pixels right of the right arm (where
// the projection of the arm's box puts its edge) is lit with the bloom and black without it; the far
// corner is black either way.
TEST_F(Halveye, TheBloomRunsAtItsQueueAndGlowsAroundTheBrightTop) {
  gpu::GlesDevice* device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the bloom is");
  // Uninstalls the render device on every way out of the test. A failed ASSERT returns early, so a
  // plain call at the end would be skipped and leave the device installed for the tests after it.
  struct Installed {
    explicit Installed(gpu::IDevice& d) : gpu(gpu_engine::GpuRenderDevice::Install(d)) {}
    ~Installed() { gpu_engine::GpuRenderDevice::Uninstall(); }
    std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  } installed(*device);
  // Twice the fixture's 72 by 128, so the aspect stays 9:16 while the arm's edge and the glow
  // cover more pixels.
  constexpr int kWidth = 144, kHeight = 256;
  ASSERT_TRUE(Framework().SetResolution({kWidth, kHeight}));
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(Main().bloomLoaded);
  EXPECT_EQ(Main().bloom->GetPostEffect()->Queue(), 100);
  const tamrixcore::RenderTargetPtr target = ::glimmora::testing::EngineTarget(kWidth, kHeight);
  Main().maincamera->AttachRenderTarget(target);
  // With a black background, any brightness outside the doll has to come from the bloom.
  Main().maincamera->SetClearColor({0, 0, 0, 1});
  // Draws without moving `now`. A failed read gives an empty image, which the width checks below
  // catch before a pixel is read.
  const auto frame = [&] {
    Framework().Draw();
    return device->ReadPixels(installed.gpu->TargetOf(*target)).value_or(gpu::Image{});
  };
  // The right arm's outer face: x = 0.3 at depth 1 + 0.95 from the camera, through a vertical field of
  // 60 degrees over the view's aspect; the top's middle at y = 0.17, depth 1 + 0.895.
  const double tan30 = std::tan(kPi / 6.0), aspect = static_cast<double>(kWidth) / kHeight;
  // With an aspect of 0.5625, 0.3 / (1.95 * 0.57735 * 0.5625) is 0.4737 of the half width, so the
  // edge falls at 72 * 1.4737, column 106. The row below works out as 128 * (1 - 0.1554), row 108.
  const int armEdge = static_cast<int>(kWidth / 2.0 * (1.0 + 0.3 / (1.95 * tan30 * aspect)));
  const int topRow = static_cast<int>(kHeight / 2.0 * (1.0 - 0.17 / (1.895 * tan30)));
  // Column 111 with the numbers above: past the arm's edge, yet near enough for the glow to reach.
  const int beside = armEdge + 5;
  ASSERT_LT(beside, kWidth);

  const gpu::Image glowing = frame();
  ASSERT_EQ(glowing.width, kWidth);
  // Both images show the same scene from the same camera, so this switch accounts for the
  // difference between them.
  Main().bloom->Disable();
  const gpu::Image plain = frame();
  ASSERT_EQ(plain.width, kWidth);
  EXPECT_GT(glowing.at(beside, topRow)[0], 8) << "the glow beside the arm at " << beside << ", " << topRow;
  EXPECT_LE(plain.at(beside, topRow)[0], 2) << "the background without the bloom";
  // Guards the geometry. If the arm were not where the projection puts it, the dark pixel beside
  // it would prove nothing; column 103 has to be lit.
  EXPECT_GE(plain.at(armEdge - 3, topRow)[0], 120) << "the lit arm just inside its edge";
  for (const gpu::Image* image : {&glowing, &plain})
    EXPECT_LE(image->at(2, kHeight - 3)[0], 2) << "the far corner";
}

TEST_F(Halveye, TheLightsAndTheShadowPipelineHoldTheirValues) {
  ASSERT_TRUE(Initialize());
  ASSERT_TRUE(Main().ambient && Main().ambient->light);
  EXPECT_EQ(Main().ambient->light->GetLightType(), tamrixcore::LT_AMBIENT);
  EXPECT_EQ(Main().ambient->light->GetColor(), maths::vector3(0.5f, 0.5f, 0.5f));

  ASSERT_TRUE(Main().directional && Main().directional->light);
  const tamrixcore::LightComponent& light = *Main().directional->light;
  EXPECT_EQ(light.GetLightType(), tamrixcore::LT_DIRECTIONAL);
  EXPECT_EQ(light.GetColor(), maths::vector3(0.294f, 0.294f, 0.294f));
  // The length is about 0.99985, so the stored direction has to be normalized: x becomes 0.27004.
  // The raw 0.27 is off by 4e-5 and would fail the 1e-6 tolerance.
  const double length = std::sqrt(0.27 * 0.27 + 0.452 * 0.452 + 0.85 * 0.85);
  const maths::vector3 direction = light.GetLocalDirection();
  EXPECT_NEAR(direction.x, 0.27 / length, 1e-6);
  EXPECT_NEAR(direction.y, -0.452 / length, 1e-6);
  EXPECT_NEAR(direction.z, -0.85 / length, 1e-6);
  EXPECT_EQ(light.GetShadowType(), tamrixcore::OPAQUE_SHADOW);

  const tamrixcore::ScenePtr scene = Main().maincamera->node->GetHostScene();
  ASSERT_TRUE(scene);
  EXPECT_EQ(scene->GetPipelineSystem().GetMainCamera(), Main().maincamera->node);
  // The same distance as the camera's far plane, so shadows reach as far as the view does.
  EXPECT_FLOAT_EQ(scene->GetPipelineSystem().GetMaxShadowDistance(), 5.0f);
  EXPECT_EQ(scene->GetPipelineSystem().GetShadowQuality(), tamrixcore::SQ_HIGH);
  EXPECT_TRUE(scene->GetEnvironmentSystem().IsShadowEnabled());
}

// One second of frames turns the doll by 22.5 degrees about y at any frame rate; half a second by half.
TEST_F(Halveye, TheDollTurnsAnEighthOfPiRadiansASecondWhateverTheFrameRate) {
  // The expected turn is frames * step * 22.5 degrees, for example 15 * (1/30) * 22.5 = 11.25. The
  // single frame of 2 seconds shows that a long step counts in full and is not clamped.
  struct Case {
    int frames;
    double step;
    double degrees;
  };
  for (const Case& c :
       {Case{30, 1.0 / 30, 22.5}, Case{60, 1.0 / 60, 22.5}, Case{15, 1.0 / 30, 11.25}, Case{1, 2.0, 45.0}}) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames of " + std::to_string(c.step) + " s");
    // The turn accumulates, so each case starts from a new entry. The assignment destroys the
    // previous one, which has already been through Abort.
    entry = runtime.Get<feature::PageEntries>().Make(kHalveye, runtime);
    entry->SetAgent(value::Value(entry->Object()));
    ASSERT_TRUE(Initialize());
    for (int i = 0; i < c.frames; ++i) Frame(c.step);
    // The entry's own rotation and the one handed to the doll's parent node are checked apart, so
    // a turn that is computed but not applied fails. The tolerance leaves room for float error
    // over up to 60 steps.
    ExpectQuaternionNear(Main().rotation, TurnAboutY(c.degrees), 1e-4f);
    ExpectQuaternionNear(Nodes().parentNode()->GetLocalRotation(), TurnAboutY(c.degrees), 1e-4f);
    // Removes this entry's update callback, so it takes no part in the frames of the next case.
    entry->CallEntry("Abort");
  }
}

TEST_F(Halveye, TimespanMeasuresFromInitializeThenFromItsPreviousCall) {
  // Set before Initialize, which takes its starting time from the clock: the first step is then
  // 40.25 - 40. These times are exact in binary, so the steps can be compared as doubles.
  now = 40;
  ASSERT_TRUE(Initialize());
  now = 40.25;
  std::optional<value::Values> step = entry->CallEntry("Timespan");
  ASSERT_TRUE(step && step->size() == 1);
  EXPECT_DOUBLE_EQ(step->front().asNumber().value_or(-1), 0.25);
  // 41 - 40.25 is 0.75. A step of 1 would mean that the previous call had not moved the reference
  // time.
  now = 41;
  step = entry->CallEntry("Timespan");
  EXPECT_DOUBLE_EQ(step->front().asNumber().value_or(-1), 0.75);
  // The clock has not moved since the last call, so the step is 0. The fallback of -1 keeps an
  // answer that is no number from passing as 0.
  step = entry->CallEntry("Timespan");
  EXPECT_DOUBLE_EQ(step->front().asNumber().value_or(-1), 0.0);
}

TEST_F(Halveye, ItsFrameStepWritesNoFrameRateLine) {
  ASSERT_TRUE(Initialize());
  // Captures after Initialize, so only the lines of the 200 frames count, about 6.7 seconds of
  // running time.
  corelib::LogCapture log;
  for (int i = 0; i < 200; ++i) Frame(1.0 / 30);
  EXPECT_EQ(log.Count("FPS"), 0u);
  EXPECT_EQ(log.Count("fps"), 0u);
}

// Touches remember the first point of a press and of the moves after it; the camera never moves.
TEST_F(Halveye, TouchesRememberThePointAndLeaveTheCameraWhereItIs) {
  ASSERT_TRUE(Initialize());
  const maths::vector3 position = Main().maincamera->GetPosition();
  const maths::vector3 forward = Main().maincamera->GetForward();
  // No frame runs in this test, so a changed rotation at the end could come only from the touches.
  const maths::Quaternion turn = Main().rotation;

  Touched(Touch::TT_MOVE, 0.4f, 0.5f);
  EXPECT_FALSE(Main().touchPoint) << "a move before any press is ignored";
  Touched(Touch::TT_PRESS, 0.1f, 0.2f);
  ASSERT_TRUE(Main().touchPoint);
  EXPECT_EQ(*Main().touchPoint, maths::vector2(0.1f, 0.2f));
  Touched(Touch::TT_MOVE, 0.3f, 0.6f);
  EXPECT_EQ(*Main().touchPoint, maths::vector2(0.3f, 0.6f)) << "the move replaces the point";
  Touched(Touch::TT_RELEASE, 0.9f, 0.9f);
  EXPECT_EQ(*Main().touchPoint, maths::vector2(0.3f, 0.6f)) << "a release changes nothing";

  auto two = std::make_shared<Touch>();
  // The press is put second on purpose: if later points were read, the remembered point would be
  // (0.7, 0.7).
  two->AddPoint(Touch::TT_MOVE, 0, {0.5f, 0.5f});
  two->AddPoint(Touch::TT_PRESS, 1, {0.7f, 0.7f});
  Framework().DispatchTouch(two);
  EXPECT_EQ(*Main().touchPoint, maths::vector2(0.5f, 0.5f)) << "only the first point counts";

  EXPECT_EQ(Main().maincamera->GetPosition(), position);
  EXPECT_EQ(Main().maincamera->GetForward(), forward);
  EXPECT_EQ(Main().rotation, turn);

  corelib::LogCapture log;
  // Called directly, since the framework dispatches touch records and could not deliver an
  // integer. The call is still answered; the refusal shows in the log.
  EXPECT_TRUE(entry->CallEntry("OnTouch", {value::Value::integer(3)})) << "not a touch record";
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "OnTouch needs a touch record"));
}

// Of two packages of one item type the later is worn: the node manager holds the later item, shown,
// and the earlier one of each type is hidden.
TEST_F(Halveye, EachItemTypeIsShownOnceTheLaterPackageWins) {
  // Collects each item as it is announced, including those replaced later, which the node manager
  // no longer holds. The observer has to be registered before Initialize, where the items are
  // created.
  std::vector<std::pair<std::string, std::shared_ptr<halvine3d::SkinedRenderNode>>> announced;
  runtime.Get<halvine3d::EventObserver>().Register("OnCreateMeshNode", [&](const value::Values& payload) {
    const halvine3d::EventPayload list = halvine3d::EventPayload(payload).List(0);
    announced.emplace_back(list.At(0).asString() ? *list.At(0).asString() : "",
                           halvine3d::ItemNodeOf(list.At(2)));
  });
  ASSERT_TRUE(Initialize());
  // 14 packages for 8 item types, so 6 items have to end up hidden.
  ASSERT_EQ(announced.size(), 14u) << "one item a package";

  const std::map<std::string, std::string> worn = {{"Eye", "eye_r.mesh"},      {"Bottom", "shorts.mesh"},
                                                   {"Top", "top_bright.mesh"}, {"Head", "head_round.mesh"},
                                                   {"Body", "torso.mesh"},     {"Arm", "arm_r.mesh"},
                                                   {"Leg", "leg_r.mesh"},      {"Hair", "hair.mesh"}};
  // Equal sizes, together with the check that each expected type is present, mean there is no
  // further type.
  ASSERT_EQ(Nodes().items().size(), worn.size());
  for (const auto& [type, mesh] : worn) {
    SCOPED_TRACE(type);
    ASSERT_TRUE(Nodes().items().contains(type));
    const std::shared_ptr<render::RenderNode> first = Nodes().GetMeshNode(type, 1);
    ASSERT_TRUE(first && first->render);
    // The leading slash makes the whole file name match, so a longer name that merely ends in
    // arm_r.mesh would not pass.
    EXPECT_TRUE(first->render->GetMeshPath().ends_with("/" + mesh)) << first->render->GetMeshPath();
  }
  std::map<std::string, int> shown;
  for (const auto& [type, item] : announced) {
    ASSERT_TRUE(item);
    const bool isShown = item->subNodes.front()->isshow;
    // Compares the visible state with pointer identity, so it fails both for a hidden held item
    // and for a replaced one left showing.
    EXPECT_EQ(isShown, Nodes().items().at(type) == item) << type << ": only the held item is shown";
    if (isShown) ++shown[type];
  }
  // A type that was never shown is absent from the map; operator[] then adds it as 0 and the check
  // fails.
  for (const auto& [type, mesh] : worn) EXPECT_EQ(shown[type], 1) << type;
}

TEST_F(Halveye, AbortRemovesTheUpdateBeforeTheApplicationIsAskedToEnd) {
  corelib::IApplication& application = runtime.Get<corelib::IApplication>();
  // Records the number of update callbacks at each abort request. The expected {0} settles two
  // things: the callback was gone by then, and the request came once. A {1} would mean the request
  // came first.
  std::vector<std::size_t> callbacksAtTheEnd;
  application.SetAbortHandler(
      [&] { callbacksAtTheEnd.push_back(Framework().CallbackCount(Kind::SyncUpdate)); });
  ASSERT_TRUE(Initialize());
  Frame(0.5);
  const maths::Quaternion turned = Main().rotation;
  ExpectQuaternionNear(turned, TurnAboutY(11.25), 1e-4f);
  EXPECT_TRUE(entry->CallEntry("Abort"));
  EXPECT_EQ(callbacksAtTheEnd, std::vector<std::size_t>{0}) << "removed first, then the request";
  EXPECT_TRUE(application.Aborted());
  // Two more frames of half a second would add 22.5 degrees if Update were still registered, so
  // exact equality is the right check.
  Frame(0.5);
  Frame(0.5);
  EXPECT_EQ(Main().rotation, turned) << "no Update after Abort";
}

TEST_F(Halveye, AMissingPackageIsLoggedAndTheOthersStillDressTheDoll) {
  const fs::path packages = CopyOfThePackages();
  fs::remove(packages / "ClothTop3/Halvine3D1.json");
  corelib::LogCapture log;
  ASSERT_TRUE(Initialize());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "json file:"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "ClothTop3/Halvine3D1.json not exist"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Info, "initialize done"));
  EXPECT_FALSE(runtime.Get<halvine3d::halvine3D>().LoadResource(
      "docs:../../testcase/documents/tavia/ClothTop3/Halvine3D1.json"))
      << "the missing package's load answers false";
  const std::shared_ptr<render::RenderNode> top = Nodes().GetMeshNode("Top", 1);
  ASSERT_TRUE(top && top->render);
  // With the ClothTop3 package gone, nothing replaces the top put on before it, so that one stays.
  EXPECT_TRUE(top->render->GetMeshPath().ends_with("/top_vest.mesh"))
      << "the top before it is worn: " << top->render->GetMeshPath();
  // The type count stays at 8, because another package still supplies a Top.
  EXPECT_EQ(Nodes().items().size(), 8u);
}

TEST_F(Halveye, CreateCamerasRefusesMissingArgumentsAndKeepsTheCamera) {
  ASSERT_TRUE(Initialize());
  // Holding a shared pointer keeps the first camera alive, so a new camera could not reuse its
  // address and pass the comparison below.
  const std::shared_ptr<render::CameraNode> camera = Main().maincamera;
  corelib::LogCapture log;
  EXPECT_TRUE(entry->CallEntry("CreateCameras", {value::Value::number(1), value::Value::number(5)}));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "CreateCameras needs near, far and three vectors"));
  EXPECT_EQ(Main().maincamera, camera);
}

}  // namespace
}  // namespace glimmora::avatar::entries
