// An editor-made package through the camera entry: the load chain reads its scene bundle into the
// sticker scene, the frame loop updates it with the main camera off, EnableMainScript switches it,
// the unload and the exit release it; through the host API its blueprints run: a touch handed to
// the entry moves a node of the package, and a blueprint that does not compile stops only the
// blueprints.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/markers.h"
#include "blueprint/graph/blueprint.h"
#include "blueprint/members/blue_ftn_lib.h"
#include "blueprint/members/blue_function.h"
#include "blueprint/members/blue_scene.h"
#include "blueprint_defined/bluedefined.h"
#include "core/global_flags.h"
#include "entry_fixture.h"
#include "glimmora/glimmora.h"
#include "host_view.h"
#include "platform/corelib/file_system.h"
#include "platform/gpu/image.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/queue/render_queue.h"
#include "scene_package.h"
#include "scenefx/scene_loader.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::camera {
namespace {

using entry_testing::EntryTest;
using scene_testing::WriteScenePackage;

class ScenePackageTest : public EntryTest {
 protected:
  scenefx::SceneLoader& Loader() { return runtime::Current().Get<scenefx::SceneLoader>(); }
  tamrixcore::ScenePtr StickerScene() {
    const auto& list = Loader().sceneList();
    const auto found = list.find("Sticker");
    return found == list.end() ? nullptr : found->second->nativeScene();
  }
  testing::TempDir dir;
};

TEST_F(ScenePackageTest, TheEntryPlaysThePackageSceneWithItsMainCameraOff) {
  const std::string config = WriteScenePackage(dir / "package");
  CameraEntry& main = Make();
  ASSERT_TRUE(main.Initialize());
  const tamrixcore::CameraPtr camera = main.MainCamera()->GetNode();
  camera->Activate();
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  EXPECT_TRUE(Loader().loadSticker());
  const tamrixcore::ScenePtr scene = StickerScene();
  ASSERT_TRUE(scene);
  EXPECT_EQ(runtime::Current().Get<render::RenderQueue>().IsActive("Sticker"), true);
  main.SyncUpdate();
  EXPECT_FALSE(camera->isActivated()) << "the package's cameras draw the final image";

  main.CallEntry("EnableMainScript", {value::Bool(false)});
  EXPECT_FALSE(scene->GetRootNode()->Active());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "EnableScenes type = Sticker"));
  main.CallEntry("EnableMainScript", {value::Bool(true)});
  EXPECT_TRUE(scene->GetRootNode()->Active());

  EXPECT_TRUE(main.GlimmoraUnloadResource());
  EXPECT_TRUE(camera->isActivated());
  EXPECT_TRUE(scene->isReleased());
  EXPECT_FALSE(Loader().loadSticker());
  EXPECT_EQ(runtime::Current().Get<render::RenderQueue>().IsActive("Sticker"), false);
  EXPECT_EQ(runtime::Current().Get<corelib::IFileSystem>().GetResourcePath(), "");

  // The exit releases a package scene still held.
  ASSERT_TRUE(main.GlimmoraLoadResource(config));
  const tamrixcore::ScenePtr again = StickerScene();
  ASSERT_TRUE(again);
  EXPECT_TRUE(main.Exit());
  EXPECT_TRUE(again->isReleased());
  EXPECT_TRUE(Loader().sceneList().empty());
}

// ---- through the host API ----

std::int64_t Uid(const value::TablePtr& pins, std::int64_t argId) {
  return pins->rawget(argId).asTable()->rawget("uid").asInteger().value_or(0);
}

// A touch press moves the blueprint's host far out of the view.
void TouchMovesTheMarkerAway(const std::shared_ptr<blueprint::BluePrint>& graph) {
  blueprint::BlueNodePtr touch = graph->AddBluePrintNode(value::Value("bluecore.event.on_touch"), 0, 0);
  blueprint::BlueNodePtr move = graph->AddBluePrintNode(value::Value("bluecore.engine.set_position"), 200, 0);
  ASSERT_TRUE(touch && move);
  ASSERT_TRUE(graph->LinkPinToPin(Uid(touch->execOutputs, 1), Uid(move->execInputs, 1)));
  graph->SetInputPinLiteral(Uid(move->inputs, 1),
                            value::Value(runtime::Current().Get<blueprint::BlueMarkers>().BlueSelf()));
  graph->SetInputPinLiteral(Uid(move->inputs, 2), value::Value(maths::vector3(10.0f, 0.0f, 0.0f)));
}

// The same, but the position comes from two sums that feed each other: it cannot compile.
void ABlueprintThatCannotCompile(const std::shared_ptr<blueprint::BluePrint>& graph) {
  blueprint::BlueNodePtr touch = graph->AddBluePrintNode(value::Value("bluecore.event.on_touch"), 0, 0);
  blueprint::BlueNodePtr store = graph->AddBluePrintNode(value::Value("bluecore.engine.set_member"), 200, 0);
  blueprint::BlueNodePtr a = graph->AddBluePrintNode(value::Value("bluecore.math.add"), 0, 100);
  blueprint::BlueNodePtr b = graph->AddBluePrintNode(value::Value("bluecore.math.add"), 0, 200);
  ASSERT_TRUE(touch && store && a && b);
  ASSERT_TRUE(graph->LinkPinToPin(Uid(touch->execOutputs, 1), Uid(store->execInputs, 1)));
  ASSERT_TRUE(graph->LinkPinToPin(Uid(a->outputs, 1), Uid(store->inputs, 2)));
  ASSERT_TRUE(graph->LinkPinToPin(Uid(b->outputs, 1), Uid(a->inputs, 1)));
  ASSERT_TRUE(graph->LinkPinToPin(Uid(a->outputs, 1), Uid(b->inputs, 1)));
}

// ---- a blueprint that calls functions ----

// The scene blueprint's library 1 "Moves" holds the global function 2 "Shift" (p) -> (p).
void ALibraryThatShifts(const std::shared_ptr<blueprint::BluePrint>& graph) {
  auto scene = std::dynamic_pointer_cast<blueprint::BlueScene>(graph);
  ASSERT_TRUE(scene);
  scene->SetClassID(value::Value("Blue_5ce4e5ce00000001"), value::Value("Scene"));
  ASSERT_TRUE(scene->AddLibEd("Moves", 1));
  std::shared_ptr<blueprint::BlueFunction> shift = scene->CreateFunctionForLibraryEd(1, "Shift", 2);
  ASSERT_TRUE(shift);
  shift->AddBlueFunctionInfo(true);
  shift->AddBlueFunctionInfo(false);
  blueprint::BlueNodePtr in = shift->NodeOf(shift->startNodeUid), out = shift->NodeOf(shift->endNodeUid);
  ASSERT_TRUE(shift->LinkPinToPin(Uid(in->execOutputs, 1), Uid(out->execInputs, 1)));
  ASSERT_TRUE(shift->LinkPinToPin(Uid(in->outputs, 1), Uid(out->inputs, 1)));
}

// At its start the marker's blueprint calls its own member function Place((0.5, 0, 0)), which calls
// the library's Shift with its argument and answers Shift's answer; the marker moves there.
void AStartThatPlacesTheMarkerThroughTwoCalls(const std::shared_ptr<blueprint::BluePrint>& graph) {
  core::SetFlag(core::kEditorFlag, value::Bool(true));  // call nodes take their pins in the editor
  graph->rawset(blueprint_defined::THIS, graph->rawget("Node"));
  graph->SetClassID(value::Value("Blue_5ce4e5ce00000002"), value::Value("Marker"));
  runtime::Current().Get<blueprint::BlueRtti>().RegisterClassAddRef(value::Value(graph), {});
  std::shared_ptr<blueprint::BlueFunction> place = graph->CreateFunction();
  place->AddBlueFunctionInfo(true);
  place->AddBlueFunctionInfo(false);
  auto call = [](const std::shared_ptr<blueprint::BluePrint>& in, std::int64_t kind, const value::Value& cls,
                 std::int64_t ftnUid, const value::Value& libUid) {
    return in->CreateCallFtnNode(0, 0, {value::Int(kind), cls, value::Int(ftnUid), libUid, {}, {}});
  };
  blueprint::BlueNodePtr shift = call(place, blueprint_defined::FuncType::GLOBAL, {}, 2, value::Int(1));
  blueprint::BlueNodePtr in = place->NodeOf(place->startNodeUid), out = place->NodeOf(place->endNodeUid);
  ASSERT_TRUE(place->LinkPinToPin(Uid(in->execOutputs, 1), Uid(shift->execInputs, 1)));
  ASSERT_TRUE(place->LinkPinToPin(Uid(shift->execOutputs, 1), Uid(out->execInputs, 1)));
  ASSERT_TRUE(place->LinkPinToPin(Uid(in->outputs, 1), Uid(shift->inputs, 1)));
  ASSERT_TRUE(place->LinkPinToPin(Uid(shift->outputs, 1), Uid(out->inputs, 1)));

  blueprint::BlueNodePtr start =
      graph->AddBluePrintNode(value::Value("bluecore.bluenodes.event.start"), 0, 0);
  blueprint::BlueNodePtr local =
      call(graph, blueprint_defined::FuncType::LOCAL, graph->GetClassId(), place->GetFuncId(), {});
  blueprint::BlueNodePtr move = graph->AddBluePrintNode(value::Value("bluecore.engine.set_position"), 200, 0);
  core::SetFlag(core::kEditorFlag, value::Value());
  ASSERT_TRUE(start && local && move);
  ASSERT_TRUE(graph->LinkPinToPin(Uid(start->execOutputs, 1), Uid(local->execInputs, 1)));
  ASSERT_TRUE(graph->LinkPinToPin(Uid(local->execOutputs, 1), Uid(move->execInputs, 1)));
  graph->SetInputPinLiteral(Uid(local->inputs, 2), value::Value(maths::vector3(0.5f, 0.0f, 0.0f)));
  graph->SetInputPinLiteral(Uid(move->inputs, 1),
                            value::Value(runtime::Current().Get<blueprint::BlueMarkers>().BlueSelf()));
  ASSERT_TRUE(graph->LinkPinToPin(Uid(local->outputs, 1), Uid(move->inputs, 2)));
}

// The scene blueprint's library 1 "Broken" holds the global function 2 "Loose", which has no entry
// node: it cannot compile.
void ALibraryThatCannotCompile(const std::shared_ptr<blueprint::BluePrint>& graph) {
  auto scene = std::dynamic_pointer_cast<blueprint::BlueScene>(graph);
  ASSERT_TRUE(scene);
  scene->SetClassID(value::Value("Blue_5ce4e5ce00000001"), value::Value("Scene"));
  blueprint::BlueFtnLibPtr library = blueprint::BlueFtnLib::Make("Broken", 1);
  library->AddFtnEd(2, blueprint::BlueFunction::Make(nullptr, "Loose", 2));
  EXPECT_TRUE(scene->AppendLib("Broken", library));
}

// At its start, at every tick and at a touch the marker's blueprint moves the marker to x = 0.5.
void StartAndTickMoveTheMarker(const std::shared_ptr<blueprint::BluePrint>& graph) {
  for (const char* event :
       {"bluecore.bluenodes.event.start", "bluecore.bluenodes.event.tick", "bluecore.event.on_touch"}) {
    blueprint::BlueNodePtr entry = graph->AddBluePrintNode(value::Value(event), 0, 0);
    blueprint::BlueNodePtr move =
        graph->AddBluePrintNode(value::Value("bluecore.engine.set_position"), 200, 0);
    ASSERT_TRUE(entry && move);
    ASSERT_TRUE(graph->LinkPinToPin(Uid(entry->execOutputs, 1), Uid(move->execInputs, 1)));
    graph->SetInputPinLiteral(Uid(move->inputs, 1),
                              value::Value(runtime::Current().Get<blueprint::BlueMarkers>().BlueSelf()));
    graph->SetInputPinLiteral(Uid(move->inputs, 2), value::Value(maths::vector3(0.5f, 0.0f, 0.0f)));
  }
}

EntryValue First(const std::optional<EntryValues>& answer) {
  return answer && !answer->empty() ? answer->front() : EntryValue();
}

std::array<int, 3> At(const Pixels& pixels, int x, int y) {
  const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(y) * pixels.width + x) * 4];
  return {p[0], p[1], p[2]};
}

void ExpectNear(const std::array<int, 3>& seen, const std::array<int, 3>& expected, const std::string& what) {
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen[c], expected[c], 3) << what << " channel " << c;
}

class ScenePackagePixels : public ::testing::Test {
 protected:
  static constexpr int kSize = 32;
  static constexpr std::array<int, 3> kPicture{40, 90, 230}, kRed{255, 0, 0};

  void SetUp() override {
    GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the package scene");
    std::filesystem::create_directories(dir.path() / "frames");
    ASSERT_TRUE(gpu::WritePng(dir / "frames/a.png", testing::Solid(kSize, kSize, 40, 90, 230)));
  }
  // A runtime drawing the recorded picture with the package loaded.
  void Start(const std::string& config) {
    ASSERT_NO_FATAL_FAILURE(StartHost());
    ASSERT_TRUE(effects->LoadPackage(config));
    effects->Settle();
  }
  // A runtime drawing the recorded picture.
  void StartHost() {
    effects = std::make_unique<Glimmora>(HostOptions{.graphics = Graphics::Headless,
                                                     .width = kSize,
                                                     .height = kSize,
                                                     .waitForLoads = true,
                                                     .detection = DesktopDetection::Recorded,
                                                     .recording = {.frames = dir / "frames", .points = ""},
                                                     .log = [this](LogLevel, std::string_view text) {
                                                       std::lock_guard lock(mutex);
                                                       lines.emplace_back(text);
                                                     }});
    ASSERT_TRUE(effects->Draws());
    view = std::make_unique<testing::HostView>(kSize, kSize);
    ASSERT_TRUE(effects->Initialize());
    ASSERT_TRUE(effects->AttachRenderTarget(view->framebuffer, view->texture));
    effects->Settle();
  }
  Pixels Frames() {
    for (int i = 0; i < 2; ++i) effects->Frame();
    std::optional<Pixels> pixels = effects->ReadPixels();
    EXPECT_TRUE(pixels);
    return pixels ? *pixels : Pixels{};
  }
  bool Logged(const std::string& text) {
    std::lock_guard lock(mutex);
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // Whether a logged line holds the text.
  bool LoggedWithin(const std::string& text) {
    std::lock_guard lock(mutex);
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  void TearDown() override {
    view.reset();
    effects.reset();
  }

  testing::TempDir dir;
  std::mutex mutex;
  std::vector<std::string> lines;
  std::unique_ptr<Glimmora> effects;
  std::unique_ptr<testing::HostView> view;
};

TEST_F(ScenePackagePixels, ATouchHandedToTheEntryRunsThePackagesBlueprint) {
  Start(WriteScenePackage(dir / "package", TouchMovesTheMarkerAway));
  Pixels before = Frames();
  ASSERT_EQ(before.width, kSize);
  // The marker covers the middle quarter of the view (half-size 0.25 of a view two units wide).
  ExpectNear(At(before, kSize / 2, kSize / 2), kRed, "the marker");
  ExpectNear(At(before, 2, 2), kPicture, "the camera picture around it");
  EXPECT_FALSE(Logged("---blue compile fail---"));
  effects->OnTouch(Glimmora::Touch::Press, kSize / 2.0f, kSize / 2.0f);
  Pixels after = Frames();
  ExpectNear(At(after, kSize / 2, kSize / 2), kPicture, "the marker has moved away");
}

TEST_F(ScenePackagePixels, ABlueprintThatCannotCompileLeavesTheRestOfThePackage) {
  Start(WriteScenePackage(dir / "package", ABlueprintThatCannotCompile));
  EXPECT_TRUE(Logged("---blue compile fail---"));
  ExpectNear(At(Frames(), kSize / 2, kSize / 2), kRed, "the scene is there");
  effects->OnTouch(Glimmora::Touch::Press, kSize / 2.0f, kSize / 2.0f);
  ExpectNear(At(Frames(), kSize / 2, kSize / 2), kRed, "no blueprint runs");
}

TEST_F(ScenePackagePixels, AStartingBlueprintPlacesTheMarkerThroughAMemberAndALibraryFunction) {
  Start(WriteScenePackage(dir / "package", ALibraryThatShifts, {AStartThatPlacesTheMarkerThroughTwoCalls}));
  EXPECT_FALSE(Logged("---blue compile fail---"));
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  // The marker (half-size 0.25) now sits at x = 0.5 of a view two units wide: its centre a quarter of
  // the view right of the middle, covering columns 20 to 27.
  const int centre = kSize / 2 + kSize / 4;
  ExpectNear(At(pixels, centre, kSize / 2), kRed, "the marker at its new place");
  ExpectNear(At(pixels, kSize / 2 - 2, kSize / 2), kPicture, "the picture where the marker was");
}

// A library that does not compile keeps every blueprint of the scene from running: the library's
// error is logged in its own words, and the marker's start and tick never move it.
TEST_F(ScenePackagePixels, ALibraryThatCannotCompileRunsNoBlueprintOfTheScene) {
  Start(WriteScenePackage(dir / "package", ALibraryThatCannotCompile, {StartAndTickMoveTheMarker}));
  EXPECT_TRUE(LoggedWithin("Broken Compile Error\n\t\t\tfunction Loose compile error! \n\t\t\t\tExecFlow"));
  for (int i = 0; i < 3; ++i) {
    if (i == 2) effects->OnTouch(Glimmora::Touch::Press, kSize / 2.0f, kSize / 2.0f);
    Pixels pixels = Frames();
    ASSERT_EQ(pixels.width, kSize);
    ExpectNear(At(pixels, kSize / 2, kSize / 2), kRed, "the marker stays in the middle");
    ExpectNear(At(pixels, kSize / 2 + kSize / 4, kSize / 2), kPicture, "nothing moved it right");
  }
}

// The same marker blueprint beside a library that compiles moves the marker at its start.
TEST_F(ScenePackagePixels, BesideALibraryThatCompilesTheMarkersStartMovesIt) {
  Start(WriteScenePackage(dir / "package", ALibraryThatShifts, {StartAndTickMoveTheMarker}));
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  ExpectNear(At(pixels, kSize / 2 + kSize / 4, kSize / 2), kRed, "the marker at x = 0.5");
}

// A package whose scene bundle cannot be read shows the camera picture, and the load says why.
TEST_F(ScenePackagePixels, ASceneBundleThatCannotBeReadLeavesTheCameraPictureShowing) {
  std::filesystem::create_directories(dir.path() / "package");
  std::ofstream(dir / "package/scene.bundle") << "not a scene bundle";
  std::ofstream(dir / "package/config.json") << R"({"scene": "ress:scene.bundle"})";
  Start(dir / "package/config.json");
  EXPECT_TRUE(LoggedWithin("the scene ress:scene.bundle of " + (dir / "package/config.json") +
                           " cannot be read; the package shows no scene"));
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  for (const auto& [x, y] :
       {std::pair{2, 2}, std::pair{kSize / 2, kSize / 2}, std::pair{kSize - 3, kSize - 3}})
    ExpectNear(At(pixels, x, y), kPicture, "the camera picture");
  EXPECT_TRUE(effects->UnloadPackage());
  ExpectNear(At(Frames(), kSize / 2, kSize / 2), kPicture, "and after the unload");
}

// An editor-made stylish filter: shown, its scene's red marker lies over the picture; hidden, the
// unfiltered picture shows everywhere; shown again, the marker is back.
TEST_F(ScenePackagePixels, AHiddenStylishFilterShowsTheUnfilteredPicture) {
  const std::string config = WriteScenePackage(dir / "stylish");
  ASSERT_NO_FATAL_FAILURE(StartHost());
  ASSERT_EQ(First(effects->Call("LoadStylishFilter", {config})), EntryValue(true));
  effects->Settle();
  struct Step {
    bool show;
    std::array<int, 3> middle;
    const char* what;
  };
  const Step steps[] = {{true, kRed, "shown: the marker"},
                        {false, kPicture, "hidden: the picture"},
                        {true, kRed, "shown again: the marker"},
                        {false, kPicture, "hidden again: the picture"}};
  for (const Step& step : steps) {
    ASSERT_EQ(First(effects->Call("SetShowStylishFilter", {step.show})), EntryValue(true));
    Pixels pixels = Frames();
    ASSERT_EQ(pixels.width, kSize);
    ExpectNear(At(pixels, kSize / 2, kSize / 2), step.middle, step.what);
    ExpectNear(At(pixels, 2, 2), kPicture, std::string(step.what) + ", around it");
  }
  ASSERT_EQ(First(effects->Call("UnloadStylishFilter")), EntryValue(true));
  ExpectNear(At(Frames(), kSize / 2, kSize / 2), kPicture, "unloaded");
}

// A touch runs the package's Trigger Unload: at the transaction centre's next update the package
// scene goes, and the camera picture shows where the marker was, as after the host's own unload.
TEST_F(ScenePackagePixels, AnEffectThatUnloadsItselfGivesTheCameraPictureBack) {
  Start(WriteScenePackage(dir / "package", [](const std::shared_ptr<blueprint::BluePrint>& graph) {
    blueprint::BlueNodePtr touch = graph->AddBluePrintNode(value::Value("bluecore.event.on_touch"), 0, 0);
    blueprint::BlueNodePtr unload =
        graph->AddBluePrintNode(value::Value("bluecore.bluenodes.user.trigger_unload"), 200, 0);
    ASSERT_TRUE(touch && unload);
    ASSERT_TRUE(graph->LinkPinToPin(Uid(touch->execOutputs, 1), Uid(unload->execInputs, 1)));
  }));
  ExpectNear(At(Frames(), kSize / 2, kSize / 2), kRed, "the marker");
  effects->OnTouch(Glimmora::Touch::Press, kSize / 2.0f, kSize / 2.0f);
  for (int i = 0; i < 2; ++i) {
    Pixels pixels = Frames();
    ASSERT_EQ(pixels.width, kSize);
    ExpectNear(At(pixels, kSize / 2, kSize / 2), kPicture, "the camera picture where the marker was");
    ExpectNear(At(pixels, 2, 2), kPicture, "the camera picture around it");
  }
}

// ---- the package camera's incoming picture ----

// A picture of four coloured quarters, its top row first.
constexpr std::array<int, 3> kTopLeft{200, 40, 40}, kTopRight{40, 200, 40}, kBottomLeft{40, 40, 200},
    kBottomRight{200, 200, 40};

gpu::Image QuarterPicture(int size) {
  gpu::Image image = gpu::MakeImage(size, size, 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::array<int, 3>& c =
          y < size / 2 ? (x < size / 2 ? kTopLeft : kTopRight) : (x < size / 2 ? kBottomLeft : kBottomRight);
      std::uint8_t* p = image.at(x, y);
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k]);
      p[3] = 255;
    }
  return image;
}

// Every activated package camera shows the incoming picture full-screen and upright, wherever it
// stands and whatever its projection: the quarters land on the view's quarters, right to the edges.
// The marker is moved out of every camera's sight.
TEST_F(ScenePackagePixels, EveryPackageCameraShowsTheIncomingPictureFullScreenWhereverItStands) {
  ASSERT_TRUE(gpu::WritePng(dir / "frames/a.png", QuarterPicture(kSize)));
  struct Case {
    const char* what;
    maths::vector3 at;
    bool perspective;
  };
  const Case cases[] = {{"orthographic at z = 1", {0, 0, 1}, false},
                        {"orthographic at the origin", {0, 0, 0}, false},
                        {"orthographic moved aside", {0.5f, 0.25f, 1}, false},
                        {"perspective at z = 1", {0, 0, 1}, true},
                        {"perspective far back", {0, 0, 6}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string config = scene_testing::WriteScenePackageWith(
        dir / ("package " + std::string(c.what)), [&c](const scene_testing::SceneParts& parts) {
          parts.camera->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
              ->SetLocalPosition(c.at);
          auto camera = parts.camera->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
          if (c.perspective) camera->CreatePerspectiveProjection(60.0f, 1.0f, 0.1f, 20.0f);
          parts.marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
              ->SetLocalPosition({0, 0, 50});
        });
    Start(config);
    Pixels pixels = Frames();
    ASSERT_EQ(pixels.width, kSize);
    const int low = 1, high = kSize - 2, a = kSize / 4, b = kSize * 3 / 4;
    for (const auto& [x, y, colour] :
         {std::tuple{low, low, kTopLeft}, std::tuple{a, a, kTopLeft}, std::tuple{high, low, kTopRight},
          std::tuple{b, a, kTopRight}, std::tuple{low, high, kBottomLeft}, std::tuple{a, b, kBottomLeft},
          std::tuple{high, high, kBottomRight}, std::tuple{b, b, kBottomRight}})
      ExpectNear(At(pixels, x, y), colour, std::to_string(x) + "," + std::to_string(y));
    view.reset();
    effects.reset();
  }
}

// The package's own content lies over the incoming picture, also content of the picture's own
// material at the same render order: a square of "imageblit_forward" that has no picture to show
// (an unbound picture samples black) over the middle of the view.
TEST_F(ScenePackagePixels, ThePackagesContentLiesOverTheIncomingPicture) {
  const std::string config =
      scene_testing::WriteScenePackageWith(dir / "package", [](const scene_testing::SceneParts& parts) {
        tamrixcore::NodePtr node = parts.scene->CreateNode(tamrixcore::CT_NODE);
        node->SetName("content");
        node->CreateComponent(tamrixcore::CT_TRANSFORM);
        auto render = std::static_pointer_cast<tamrixcore::RenderComponent>(
            node->CreateComponent(tamrixcore::CT_RENDER));
        render->PushMetadata(
            std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/imageblit_forward.material"));
        render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>("ress:marker.mesh"));
        EXPECT_TRUE(render->CreateResource());
        render->EraseRenderProperty(tamrixcore::RP_CULL);
        parts.marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
            ->SetLocalPosition({0, 0, 50});
      });
  Start(config);
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  ExpectNear(At(pixels, kSize / 2, kSize / 2), {0, 0, 0}, "the package's square");
  ExpectNear(At(pixels, 2, 2), kPicture, "the incoming picture around it");
}

// A stored render that has its material but not yet its mesh becomes drawable once its blueprint
// gives it one: SetTexQuad at its start puts a white 8 x 8 pixel square in the top-left corner.
TEST_F(ScenePackagePixels, ARenderItsBlueprintFillsInLaterIsDrawnThen) {
  const std::string config =
      scene_testing::WriteScenePackageWith(dir / "package", [](const scene_testing::SceneParts& parts) {
        tamrixcore::NodePtr node = parts.scene->CreateNode(tamrixcore::CT_NODE);
        node->SetName("late");
        node->CreateComponent(tamrixcore::CT_TRANSFORM);
        auto render = std::static_pointer_cast<tamrixcore::RenderComponent>(
            node->CreateComponent(tamrixcore::CT_RENDER));
        render->PushMetadata(
            std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
        render->EraseRenderProperty(tamrixcore::RP_CULL);
        render->SetRenderOrder(2);
        parts.marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
            ->SetLocalPosition({0, 0, 50});
        // Its own blueprint: SetTexQuad on its host's render at the start.
        auto graph = blueprint::BluePrint::Make();
        graph->rawset("Node", value::Value(node));
        blueprint::BlueNodePtr start =
            graph->AddBluePrintNode(value::Value("bluecore.bluenodes.event.start"), 0, 0);
        blueprint::BlueNodePtr quad = graph->AddBluePrintNode(
            value::Value("bluecore.bluenodes.tamrixengine.componet.render.settextquad"), 200, 0);
        ASSERT_TRUE(start && quad);
        ASSERT_TRUE(graph->LinkPinToPin(Uid(start->execOutputs, 1), Uid(quad->execInputs, 1)));
        graph->SetInputPinLiteral(Uid(quad->inputs, 2), value::Value(maths::vector2(0.0f, 1.0f)));
        graph->SetInputPinLiteral(Uid(quad->inputs, 3), value::Int(8));
        graph->SetInputPinLiteral(Uid(quad->inputs, 4), value::Int(8));
        std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_BLUEPRINT))
            ->AddInstance(blueprint_defined::BlueprintInstanceKey, value::Value(graph));
      });
  Start(config);
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  ExpectNear(At(pixels, 3, 3), {255, 255, 255}, "the square");
  ExpectNear(At(pixels, 12, 12), kPicture, "the picture beside it");
}

// Stored renders still being assembled (one with its material but no mesh, one with its mesh but no
// material) load without a complaint and draw nothing: the picture shows everywhere.
TEST_F(ScenePackagePixels, StoredRendersWaitingForTheirMeshOrMaterialLoadWithoutAnError) {
  const std::string config =
      scene_testing::WriteScenePackageWith(dir / "package", [](const scene_testing::SceneParts& parts) {
        for (const bool withMaterial : {true, false}) {
          tamrixcore::NodePtr node = parts.scene->CreateNode(tamrixcore::CT_NODE);
          node->SetName(withMaterial ? "material only" : "mesh only");
          node->CreateComponent(tamrixcore::CT_TRANSFORM);
          auto render = std::static_pointer_cast<tamrixcore::RenderComponent>(
              node->CreateComponent(tamrixcore::CT_RENDER));
          if (withMaterial)
            render->PushMetadata(
                std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/flatcolor.material"));
          else
            render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>("ress:marker.mesh"));
          render->EraseRenderProperty(tamrixcore::RP_CULL);
        }
        parts.marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
            ->SetLocalPosition({0, 0, 50});
      });
  Start(config);
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  for (const auto& [x, y] : {std::pair{kSize / 2, kSize / 2}, std::pair{2, 2}})
    ExpectNear(At(pixels, x, y), kPicture, std::to_string(x) + "," + std::to_string(y));
  EXPECT_FALSE(LoggedWithin("CreateResource without"));
}

// The desktop host lays out the test data the library reads under test: beside the recording: the
// hair colour example's behaviour finds its placeholder mask there.
TEST_F(ScenePackagePixels, TheHairColourSceneFindsItsPlaceholderMaskInTheDesktopTestData) {
  const std::filesystem::path root = std::filesystem::path(GLIMMORA_TEST_DATA).parent_path().parent_path();
  Start((root / "examples/haircolor-scene/config.json").string());
  Pixels pixels = Frames();
  ASSERT_EQ(pixels.width, kSize);
  EXPECT_FALSE(LoggedWithin("standardface_hair.png"));
}

// A package's own material names its shader parts by paths relative to the material's folder (as the
// material format allows), one beside it and one in a sibling folder of the package: the square
// drawn with it shows the parts' colour.
TEST_F(ScenePackagePixels, APackageMaterialIncludesShaderPartsByRelativePaths) {
  struct Case {
    const char* material;  // as the render names it
    const char* include;   // as the material names its part
    const char* part;      // where the part lies in the package
  };
  const Case cases[] = {
      {"ress:materials/green.material", "parts/green.shader", "materials/parts/green.shader"},
      {"ress:materials/green.material", "../shaders/green.shader", "shaders/green.shader"},
      {"ress:green.material", "./green.shader", "green.shader"}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.include);
    const std::string config = scene_testing::WriteScenePackageWith(
        dir / ("package" + std::to_string(++n)), [&c](const scene_testing::SceneParts& parts) {
          const std::filesystem::path folder(parts.folder);
          const std::filesystem::path material = folder / std::string(c.material).substr(5);
          std::filesystem::create_directories(material.parent_path());
          std::filesystem::create_directories((folder / c.part).parent_path());
          std::ofstream(folder / c.part)
              << "#FRAGMENT\nvoid Green() {\n  FRAGMENT_COLOR = vec4(0.0, 1.0, 0.0, 1.0);\n}\n";
          std::ofstream(material) << "#include \"comm:documents/material/shaders/transform.shader\"\n"
                                  << "#include \"" << c.include << "\"\n"
                                  << "#include \"comm:documents/material/shaders/outputs.shader\"\n"
                                     "#MATERIAL_DEFINE Green\n"
                                     "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_OFF }\n"
                                     "VERTEX_SHADER = { \"TransformPosition\" }\n"
                                     "FRAGMENT_SHADER = { \"Green\", \"OutputColor\" }\n"
                                     "#END_DEFINE\n";
          tamrixcore::NodePtr node = parts.scene->CreateNode(tamrixcore::CT_NODE);
          node->SetName("green");
          node->CreateComponent(tamrixcore::CT_TRANSFORM);
          auto render = std::static_pointer_cast<tamrixcore::RenderComponent>(
              node->CreateComponent(tamrixcore::CT_RENDER));
          render->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(c.material));
          render->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>("ress:marker.mesh"));
          render->CreateResource();
          render->EraseRenderProperty(tamrixcore::RP_CULL);
          render->SetRenderOrder(5);
        });
    Start(config);
    Pixels pixels = Frames();
    ASSERT_EQ(pixels.width, kSize);
    ExpectNear(At(pixels, kSize / 2, kSize / 2), {0, 255, 0}, "the package material's colour");
    view.reset();
    effects.reset();
  }
}

// A package camera's post effects take texture fields from their stored image paths: blendlayer's
// BlendTex and blend_normal's blendtex, stored as textures of a package image, lay that image over the
// camera's picture (Normal: the layer itself) upright; a path that leaves the package loads nothing
// and the effect keeps its own texture.
TEST_F(ScenePackagePixels, APackageCamerasEffectsLoadTheirStoredImages) {
  struct Case {
    const char* effect;
    const char* field;
    const char* image;  // as stored
    bool shown;
  };
  const Case cases[] = {{"blendlayer", "BlendTex", "ress:layer.png", true},
                        {"blend_normal", "blendtex", "ress:layer.png", true},
                        {"blend_normal", "blendtex", "ress:../outside.png", false}};
  ASSERT_TRUE(gpu::WritePng(dir / "outside.png", QuarterPicture(kSize)));
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.effect) + " " + c.image);
    const std::string config = scene_testing::WriteScenePackageWith(
        dir / ("package" + std::to_string(++n)), [&c](const scene_testing::SceneParts& parts) {
          ASSERT_TRUE(gpu::WritePng(parts.folder + "/layer.png", QuarterPicture(kSize)));
          parts.marker->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM)
              ->SetLocalPosition({0, 0, 50});
          auto camera = parts.camera->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
          tamrixcore::PostEffectPtr effect = camera->CreatePostEffect();
          effect->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(
              std::string("comm:script/tamrixengine/posteffect/") + c.effect));
          effect->CreateResource();
          auto texture = std::make_shared<tamrixcore::TextureEntity>();
          texture->PushMetadata(std::make_shared<tamrixcore::TextureFileMetadata>(c.image));
          texture->CreateResource();
          effect->SetParameter(c.field, value::Value(texture));
        });
    Start(config);
    Pixels pixels = Frames();
    ASSERT_EQ(pixels.width, kSize);
    const int a = kSize / 4, b = kSize * 3 / 4;
    for (const auto& [x, y, colour] : {std::tuple{a, a, kTopLeft}, std::tuple{b, a, kTopRight},
                                       std::tuple{a, b, kBottomLeft}, std::tuple{b, b, kBottomRight}})
      if (c.shown) {
        ExpectNear(At(pixels, x, y), colour, "the stored image");
      }
    if (!c.shown) {
      EXPECT_TRUE(LoggedWithin("outside.png")) << "the refused path is named";
    }
    view.reset();
    effects.reset();
  }
}

}  // namespace
}  // namespace glimmora::camera
