// The PNG frame recorder: which updates write, the paths it hands the graphics system (a recording
// one), its save target, and the package rule for the folder it writes to.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/behavior/behavior_loader.h"
#include "gift_fixture.h"
#include "pages/behaviors/save_png_behavior.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/graphic_system.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "value/table.h"

namespace glimmora::pages::behaviors::test {
namespace {

using corelib::LogCapture;
using corelib::LogLevel;
using tamrixcore::NodePtr;
using value::Value;
using Paths = std::vector<std::string>;

// A graphics system that keeps the paths it is handed and writes nothing.
class RecordingGraphics : public tamrixcore::IGraphicSystem {
 public:
  using IGraphicSystem::IGraphicSystem;
  // Returns true so that the recorder sees a successful write although no file appears.
  bool SaveToPng(const std::string& path, const tamrixcore::PixelStream& stream) override {
    paths.push_back(path);
    sizes.push_back(stream.size);
    return true;
  }
  Paths paths;
  // Grows together with the paths, but some tests clear only the paths, so after that the two
  // lists no longer match by index.
  std::vector<maths::vector2> sizes;
};

// Sets up a recorder whose writes end in RecordingGraphics, and a camera node that is not yet
// assigned to it. Each test chooses the camera and switches the recorder on itself, because both
// are needed before a file is written.
class SavePng : public GiftScene {
 protected:
  void SetUp() override {
    // The base comes first, since Node needs the scene it creates.
    GiftScene::SetUp();
    graphics = &runtime.Provide<tamrixcore::IGraphicSystem>(std::make_shared<RecordingGraphics>(runtime));
    camera = Node("recorded camera");
    cameraComponent =
        std::static_pointer_cast<tamrixcore::CameraComponent>(camera->CreateComponent(tamrixcore::CT_CAMERA));
    // This size comes back in the tests as the render target's size, its viewport and the size of
    // the pixels handed over.
    cameraComponent->FixedResolution({72, 128});
    recorder = Make<SavePngBehavior>();
    recorder->Awake();
  }
  // The cast is valid only while the recording system is the one provided. SavePngInPackage puts
  // the real one in its place, so its tests must check files on disk and not call this.
  RecordingGraphics& Graphics() { return static_cast<RecordingGraphics&>(*graphics); }
  void On(bool on) { recorder->rawset("On_Off", value::Bool(on)); }
  // The tests depend on the number of updates, not on the time passed: numbering goes up by one
  // for each update that writes.
  void Updates(int count) {
    for (int i = 0; i < count; ++i) recorder->Update(1.0 / 30);
  }

  // Does not own the system. Whoever provides another one has to assign this pointer again, as
  // SavePngInPackage does.
  tamrixcore::IGraphicSystem* graphics = nullptr;
  NodePtr camera;
  std::shared_ptr<tamrixcore::CameraComponent> cameraComponent;
  std::shared_ptr<SavePngBehavior> recorder;
};

TEST_F(SavePng, MembersDefaultsAndTheBehaviourFile) {
  const value::TablePtr members = recorder->get("__members").asTable();
  ASSERT_TRUE(members);
  Paths names;
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(*members->at(i).asString());
  // Comparing the lists also fixes the order of the members.
  EXPECT_EQ(names, (Paths{"captureCamera", "PngPreName", "SavePngPath", "On_Off"}));
  EXPECT_EQ(*recorder->rawget("PngPreName").asString(), "pic");
  // The trailing separator matters, because folder and prefix are joined without adding one.
  EXPECT_EQ(*recorder->rawget("SavePngPath").asString(), "D:\\Png\\");
  // Comparing with a filled optional tells a stored false from a value that is missing or not a
  // boolean.
  EXPECT_EQ(recorder->rawget("On_Off").asBoolean(), std::optional<bool>(false));
  core::CallMethod(Value(recorder), "SetPngPreName", {Value("frame")});
  EXPECT_EQ(*core::CallMethod(Value(recorder), "GetPngPreName").at(0).asString(), "frame");
  for (const char* path : {kSavePngPath, "scrs:behavior/SavePngBehavior"})
    EXPECT_TRUE(std::dynamic_pointer_cast<SavePngBehavior>(core::LoadBehavior(path))) << path;
}

TEST_F(SavePng, TheCameraSetterClearsItAndAttachesAReadableTargetAtItsResolution) {
  recorder->SetCaptureCamera(Value(camera));
  EXPECT_EQ(recorder->GetCaptureCamera().asHandleOf<tamrixcore::Node>(), camera);
  // With zero alpha as the clear colour, pixels that nothing is drawn on stay transparent.
  EXPECT_EQ(cameraComponent->GetClearColor(), maths::Color(0, 0, 0, 0));
  tamrixcore::RenderTargetPtr target = cameraComponent->GetAttachedRenderTarget();
  ASSERT_TRUE(target);
  EXPECT_EQ(target->GetSize(), maths::vector2(72, 128));
  EXPECT_EQ(target->GetViewport(), maths::vector4(0, 0, 72, 128));
  EXPECT_FALSE(target->HasDepthStencil());
  EXPECT_EQ(target->GetJobType(), tamrixcore::JT_ASYNCHRONOUS) << "the engine's default job type";
  EXPECT_EQ(target->GetAttachmentDescription(tamrixcore::TA_COLOR_0)->usage, tamrixcore::TU_READ);
  EXPECT_FALSE(target->GetAttachment(tamrixcore::TA_COLOR_0)->GetNeedExport());

  // The setter takes a node without a camera and does not report it; the error comes later, from
  // the updates.
  NodePtr plain = Node("plain");
  recorder->SetCaptureCamera(Value(plain));
  EXPECT_EQ(recorder->GetCaptureCamera().asHandleOf<tamrixcore::Node>(), plain) << "stored, nothing built";
  recorder->SetCaptureCamera(Value());
  EXPECT_TRUE(recorder->GetCaptureCamera().isAbsent());
}

TEST_F(SavePng, TheFirstUpdateOnlyCountsAndTheNumberingNeverGoesBack) {
  recorder->SetCaptureCamera(Value(camera));
  On(true);
  Updates(1);
  EXPECT_TRUE(Graphics().paths.empty()) << "the first update writes nothing";
  // Updates two to four write numbers one to three, so a number is one behind the count of active
  // updates.
  Updates(3);
  EXPECT_EQ(Graphics().paths, (Paths{"D:\\Png\\pic_1.png", "D:\\Png\\pic_2.png", "D:\\Png\\pic_3.png"}));
  EXPECT_EQ(Graphics().sizes.back(), maths::vector2(72, 128));
  On(false);
  // Updates while switched off do not use up numbers: the next file is number 4, not 6.
  Updates(2);
  EXPECT_EQ(Graphics().paths.size(), 3u);
  On(true);
  Updates(1);
  EXPECT_EQ(Graphics().paths.back(), "D:\\Png\\pic_4.png") << "no update skipped after the first";

  camera->SetActive(false);
  Updates(3);
  EXPECT_EQ(Graphics().paths.size(), 4u) << "an inactive camera node writes nothing";
  camera->SetActive(true);
  Updates(1);
  EXPECT_EQ(Graphics().paths.back(), "D:\\Png\\pic_5.png") << "and keeps the counter";

  recorder->SetCaptureCamera(Value());
  Updates(2);
  EXPECT_EQ(Graphics().paths.size(), 5u) << "no camera, no file";
}

TEST_F(SavePng, ThePathIsTheFolderThePrefixAndTheNumberJoinedUnchanged) {
  struct Case {
    const char* folder;
    const char* prefix;
    const char* path;
  };
  // In the first case "D:\Png" and "pic" run together as "D:\Pngpic_1.png". With folder and prefix
  // both empty only "_1.png" is left, and a path with a prefix such as "test:" is passed on
  // unresolved.
  for (const Case& c : {Case{"D:\\Png", "pic", "D:\\Pngpic_1.png"}, Case{"D:\\Png\\", "", "D:\\Png\\_1.png"},
                        Case{"", "", "_1.png"}, Case{"test:png/", "shot", "test:png/shot_1.png"}}) {
    SCOPED_TRACE(c.path);
    Graphics().paths.clear();
    // Each case needs a new recorder, as numbering lives in the instance and would otherwise go on
    // from the case before.
    auto each = Make<SavePngBehavior>();
    each->SetCaptureCamera(Value(camera));
    each->rawset("SavePngPath", Value(c.folder));
    each->SetPngPreName(Value(c.prefix));
    each->rawset("On_Off", value::Bool(true));
    // The first of the two updates only counts and the second writes, which gives exactly one
    // path.
    each->Update(0.03);
    each->Update(0.03);
    EXPECT_EQ(Graphics().paths, (Paths{c.path}));
  }
}

TEST_F(SavePng, ANodeWithoutCameraIsLoggedOnEveryUpdateAndACameraWithoutTargetWritesNothing) {
  NodePtr plain = Node("plain");
  recorder->SetCaptureCamera(Value(plain));
  On(true);
  LogCapture log;
  Updates(4);
  std::size_t count = 0;
  for (const auto& line : log.Lines())
    count +=
        line.level == LogLevel::Error && line.text == "Capture camera is not a valid camera node" ? 1 : 0;
  // Four updates give three errors because the first one returns before the camera is looked at.
  EXPECT_EQ(count, 3u);
  recorder->rawset("captureCamera", Value(camera));  // a direct write goes through the setter
  EXPECT_TRUE(cameraComponent->GetAttachedRenderTarget());
  // One update is enough for a file here, since the skipped first update was used up while the
  // plain node was set.
  Updates(1);
  EXPECT_EQ(Graphics().paths.size(), 1u);
  // The camera stays assigned and only its target is gone, so there is nothing to read pixels
  // from.
  cameraComponent->DetachRenderTarget();
  Graphics().paths.clear();
  Updates(2);
  EXPECT_TRUE(Graphics().paths.empty());
}

// In a package's scene the folder follows the package rule; the real graphics system writes.
class SavePngInPackage : public SavePng {
 protected:
  void SetUp() override {
    SavePng::SetUp();
    graphics =
        &runtime.Provide<tamrixcore::IGraphicSystem>(std::make_shared<tamrixcore::IGraphicSystem>(runtime));
    std::filesystem::create_directories(dir.path() / "package");
    std::filesystem::create_directories(dir.path() / "test" / "png");
    // Maps "test:png/" to the folder "test/png" made above, a place outside the package folder
    // that the runtime itself knows.
    files.SetRoot("test:", (dir.path() / "test").string());
    files.SetGiftResourcePath((dir.path() / "package").string());
    // Registering the folder puts the package rule in force for this gift path. TearDown has to
    // take it back, because the base fixture does not.
    files.AddPackageFolder((dir.path() / "package").string());
    recorder->SetCaptureCamera(Value(camera));
    On(true);
  }
  void TearDown() override {
    files.ForgetPackageFolders();
    SavePng::TearDown();
  }
};

TEST_F(SavePngInPackage, AFolderOutsideThePackageIsRefusedOnceAndNothingIsWritten) {
  const std::string outside = (dir.path() / "outside").string() + "/";
  // The folder really exists, so a missing file can only come from the refusal and not from a
  // missing directory.
  std::filesystem::create_directories(outside);
  // One folder is absolute and the other climbs out with "..". The log is captured anew for each,
  // so the single error expected in the second round shows that a changed folder is reported
  // again.
  for (const std::string& folder : {outside, std::string("../outside/")}) {
    SCOPED_TRACE(folder);
    recorder->rawset("SavePngPath", Value(folder));
    LogCapture log;
    Updates(4);
    std::size_t refusals = 0;
    for (const auto& line : log.Lines())
      refusals += line.level == LogLevel::Error && line.text.find(folder) != std::string::npos ? 1 : 0;
    EXPECT_EQ(refusals, 1u) << "one error naming the folder";
    // Number 1 is the next file due. Number 2 is checked as well, in case the counter moved on
    // during the refused updates.
    EXPECT_FALSE(std::filesystem::exists(outside + "pic_1.png"));
    EXPECT_FALSE(std::filesystem::exists(outside + "pic_2.png"));
  }
  recorder->rawset("SavePngPath", Value("test:png/"));
  Updates(1);
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "test" / "png" / "pic_1.png"))
      << "the counter stayed while refused; the runtime's own folder takes the file";
}

}  // namespace
}  // namespace glimmora::pages::behaviors::test
