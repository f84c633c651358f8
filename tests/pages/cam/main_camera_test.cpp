// The camera capture test entry over a stand-in device camera: nothing pulled before the preview, the
// background quad made once from the first frame and fed after, its camera operations' plain forms,
// what Exit leaves, and the registry outside editor mode only.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/global_flags.h"
#include "feature/page_entry.h"
#include "pages/cam/main_camera.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene_manager.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"
#include "value/function.h"

namespace glimmora::pages::cam {
namespace {

using corelib::LogLevel;
using value::Value;

// Frame n of the device: 2 x 2 pixels all of the value n.
tamrixcore::PixelStreamPtr FrameOf(std::uint8_t n) {
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = {2, 2};
  // Two by two pixels of four bytes make the 16 bytes, so a single value is enough to recognise a
  // frame.
  stream->pixels.assign(16, n);
  return stream;
}

// A runtime of the test's own whose host has a device camera, and the entry made by name in it.
class MainCameraTest : public ::testing::Test {
 protected:
  // The camera system is provided before the runtime is installed and before any entry is made, so
  // that an entry finds it from the start.
  void SetUp() override {
    tamrixcore::CameraDevice device;
    device.capture = [this]() -> std::optional<tamrixcore::CameraFrame> {
      // With delivery switched off the counter does not move, so it keeps the number of the last
      // frame really handed out. The first frame is number 1 because the counter rises before its
      // use.
      if (!delivers) return std::nullopt;
      return tamrixcore::CameraFrame{FrameOf(++pulled), {}};
    };
    // The runtime shares the ownership of the system. The plain pointer kept here is for looking
    // at its state and is good as long as the runtime lives.
    native = &rt.Provide(std::make_shared<tamrixcore::CameraSystem>(device));
    testing::InstallTestRuntime(rt);
  }

  // Makes the entry by its registered name, as a host would. An agent is set outside editor mode
  // alone, because in editor mode the entry is its own agent. The failed expectation does not stop
  // the function, hence the test for null before the entry is used.
  std::unique_ptr<feature::PageEntry> Make() {
    std::unique_ptr<feature::PageEntry> entry = rt.Get<feature::PageEntries>().Make(kMainCamera, rt);
    EXPECT_NE(entry, nullptr);
    if (entry && !core::Flags().editor) entry->SetAgent(Value("the host's agent"));
    return entry;
  }
  // A cast to a reference throws std::bad_cast when the entry is of another type, so no null has
  // to be checked by the tests.
  static main_camera& Camera(feature::PageEntry& entry) { return dynamic_cast<main_camera&>(entry); }
  // Gives true just when the entry exists, answers at least one value and the first one is the
  // boolean true. An unknown name, no answer and a value of another kind all read as false, so
  // false alone does not prove a refusal.
  static bool Answer(feature::PageEntry& entry, const char* name, const value::Values& args = {}) {
    const std::optional<value::Values> answer = entry.CallEntry(name, args);
    return answer && !answer->empty() && answer->front().asBoolean().value_or(false);
  }

  // Declared first and therefore destroyed last among the members: the reference and the pointer
  // below lead into it.
  runtime::OwnedRuntime owned;  // current, and torn down while it still is
  runtime::Runtime& rt = *owned;
  tamrixcore::CameraSystem* native = nullptr;
  bool delivers = true;
  std::uint8_t pulled = 0;
};

TEST_F(MainCameraTest, LoadingMakesCameraTheDefaultScene) {
  // Setting a different name beforehand proves that making the entry changes the default, and that
  // the name was not simply left there.
  render::SetDefaultSceneName("elsewhere");
  const std::unique_ptr<feature::PageEntry> entry = Make();
  // Checked before Initialize runs, so the name must already be set when the entry is made.
  EXPECT_EQ(render::DefaultSceneName(), kCameraScene);
  EXPECT_TRUE(Answer(*entry, "Initialize"));
  EXPECT_NE(Camera(*entry).cameraScene, nullptr);
  ASSERT_NE(Camera(*entry).mainCamera, nullptr);
  EXPECT_EQ(Camera(*entry).mainCamera->GetSequence(), main_camera::kSequence);
}

TEST_F(MainCameraTest, TheQuadIsMadeFromTheFirstFramePulledWhilePreviewingAndFedAfter) {
  const std::unique_ptr<feature::PageEntry> entry = Make();
  main_camera& camera = Camera(*entry);
  ASSERT_TRUE(Answer(*entry, "Initialize"));
  corelib::LogCapture log;
  // A step before the camera is even opened must pass quietly; the pull count below covers this
  // one and the step after CamOpen.
  entry->CallEntry("SyncUpdate");
  EXPECT_TRUE(Answer(*entry, "CamOpen"));
  entry->CallEntry("Update");
  EXPECT_EQ(pulled, 0) << "no pull before the preview";
  EXPECT_EQ(camera.node, nullptr);
  EXPECT_NE(camera.texturestream, nullptr) << "the stream is made at the first step";
  EXPECT_EQ(log.Count("UpdateTextureStream"), 0u);

  EXPECT_TRUE(Answer(*entry, "CamStartPreview"));
  // The entry's own CamStartPreview starts the preview without the pipeline, unlike the wrapper's
  // operation of the same name. A pull needs nothing more than the preview.
  EXPECT_FALSE(native->PipelineRuns()) << "no pipeline";
  entry->CallEntry("SyncUpdate");
  ASSERT_NE(camera.node, nullptr);
  const tamrixcore::TexturePtr texture = camera.mCamTexEntity;
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Pixels(), FrameOf(1)->pixels);
  // Steps 2, 3 and 4 run SyncUpdate, Update and SyncUpdate, so both entry points must pull one
  // frame and feed it to the texture. Step n shows frame n because every step takes exactly one.
  for (int step = 2; step <= 4; ++step) {
    // Holding the quad while the step runs means that a replacement could not get the same address
    // and pass the comparison.
    const std::shared_ptr<render::QuadNode> quad = camera.node;
    entry->CallEntry(step % 2 ? "Update" : "SyncUpdate");
    EXPECT_EQ(camera.node, quad) << "one quad";
    EXPECT_EQ(camera.mCamTexEntity, texture) << "one texture for the run";
    EXPECT_EQ(texture->Pixels(), FrameOf(static_cast<std::uint8_t>(step))->pixels) << step;
  }
  // One pull made the quad and three fed it, which gives four. The pulls skipped before the
  // preview left no such line.
  EXPECT_EQ(log.Count("UpdateTextureStream res = true"), 4u);

  delivers = false;
  entry->CallEntry("Update");
  EXPECT_TRUE(log.Contains(LogLevel::Info, "UpdateTextureStream res = false"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "can not get texturestream"));
  EXPECT_EQ(texture->Pixels(), FrameOf(4)->pixels) << "the quad keeps its last frame";
}

TEST_F(MainCameraTest, CameraOperationsAreThePlainForms) {
  const std::unique_ptr<feature::PageEntry> entry = Make();
  corelib::LogCapture log;
  EXPECT_TRUE(Answer(*entry, "CamOpen", {Value("3")}));
  EXPECT_EQ(native->GetCameraStatus(), tamrixcore::CameraSystem::kOpened) << "any argument opens \"0\"";
  EXPECT_TRUE(Answer(*entry, "CamStartPreview"));
  EXPECT_TRUE(Answer(*entry, "CamSetListener", {Value("onFrame")}));
  // Without a pipeline the wrapper's CamClose answers false; this plain form answers true as long
  // as there is a native system.
  EXPECT_TRUE(Answer(*entry, "CamClose")) << "true, and no pipeline to stop";
  EXPECT_EQ(native->GetCameraStatus(), tamrixcore::CameraSystem::kClosed);
  std::vector<std::string> errors;
  for (const corelib::LogCapture::Line& line : log.Lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  // The order matches the wrapper's traces for open and preview. The listener leaves one line
  // without a step number, and closing leaves none.
  EXPECT_EQ(errors, (std::vector<std::string>{"[main:CamOpen]", "camera status = 0", "main:CamOpen",
                                              "[main:CamStartPreview]", "camera status = 1",
                                              "main:StartPreview", "CamSetListener:onFrame"}));
  const std::optional<value::Values> status = entry->CallEntry("GetCameraStatus");
  ASSERT_TRUE(status && !status->empty());
  EXPECT_EQ(status->front().asInteger(), 0);
  const std::optional<value::Values> device = entry->CallEntry("CamGetDevice");
  ASSERT_TRUE(device && !device->empty());
  EXPECT_TRUE(device->front().isText(tamrixcore::CameraDevice::DefaultDescription()));
}

TEST_F(MainCameraTest, ExitDeletesTheSceneAndLeavesTheCameraOpen) {
  const std::unique_ptr<feature::PageEntry> entry = Make();
  ASSERT_TRUE(Answer(*entry, "Initialize"));
  // The id is taken while the scene exists, because after Exit it is the way to ask the scene
  // manager whether the scene is gone.
  const std::string scene = Camera(*entry).cameraScene->GetStaticID();
  Answer(*entry, "CamOpen");
  Answer(*entry, "CamStartPreview");
  entry->CallEntry("Update");
  EXPECT_TRUE(Answer(*entry, "Exit"));
  EXPECT_EQ(rt.Get<tamrixcore::Engine>().GetSceneManager().GetSceneById(scene), nullptr);
  // Exit leaves the device as it was. Whoever opened the camera has to close it with CamClose.
  EXPECT_EQ(native->GetCameraStatus(), tamrixcore::CameraSystem::kPreviewing);
}

TEST_F(MainCameraTest, TheRegistryIsOfferedOutsideEditorModeOnly) {
  {
    // The inner block destroys this entry before the flags change, so the two modes never share an
    // entry.
    const std::unique_ptr<feature::PageEntry> entry = Make();
    EXPECT_TRUE(entry->HasEntry("RegisterCallback"));
    const value::FunctionPtr function =
        value::MakeFunction("f", [](const value::Values&) { return value::Values{Value("called")}; });
    // Registering answers two values, the agent and an index. The index is what CallbackFunction
    // needs to find the function again.
    const std::optional<value::Values> registration = entry->CallEntry("RegisterCallback", {Value(function)});
    ASSERT_TRUE(registration && registration->size() == 2);
    EXPECT_TRUE((*registration)[0].isText("the host's agent"));
    const std::optional<value::Values> answer = entry->CallEntry("CallbackFunction", {(*registration)[1]});
    ASSERT_TRUE(answer && !answer->empty());
    EXPECT_TRUE(answer->front().isText("called"));
    // Nothing was registered under 99. The call still answers, with true, so the answer does not
    // tell whether a function ran.
    const std::optional<value::Values> empty = entry->CallEntry("CallbackFunction", {Value::integer(99)});
    ASSERT_TRUE(empty && !empty->empty());
    EXPECT_EQ(empty->front().asBoolean(), true) << "an empty index answers true";
  }
  // The flags are copied, changed and set as a whole, which leaves the other flags as they were.
  // The next entry is made after that, in editor mode.
  core::HostFlags flags = core::Flags();
  flags.editor = true;
  core::SetFlags(flags);
  const std::unique_ptr<feature::PageEntry> entry = Make();
  EXPECT_FALSE(entry->HasEntry("RegisterCallback"));
  EXPECT_FALSE(entry->HasEntry("CallbackFunction"));
  EXPECT_EQ(entry->Agent().asTable(), entry->Object()) << "in editor mode the agent is the entry";
  EXPECT_FALSE(Camera(*entry).HasRegistry());
}

// Uses the current runtime instead of the fixture's, and its host has no camera. The entry must
// still load, initialise and step.
TEST(MainCameraWithoutDevice, CameraOperationsGiveTheirFixedAnswersAndNothingIsPulled) {
  runtime::Runtime& rt = runtime::Current();
  const std::unique_ptr<feature::PageEntry> entry = rt.Get<feature::PageEntries>().Make(kMainCamera, rt);
  ASSERT_NE(entry, nullptr);
  // All five are called without arguments, and each must give one boolean false instead of no
  // answer.
  for (const char* name : {"CamOpen", "CamClose", "CamStartPreview", "CamSetListener", "ExecuteParameter"}) {
    const std::optional<value::Values> answer = entry->CallEntry(name);
    ASSERT_TRUE(answer && !answer->empty()) << name;
    EXPECT_EQ(answer->front().asBoolean(), false) << name;
  }
  const std::optional<value::Values> status = entry->CallEntry("GetCameraStatus");
  EXPECT_EQ(status->front().asInteger(), -1);
  entry->CallEntry("Initialize");
  entry->CallEntry("Update");
  // Initialize has run, but without a camera there is no first frame, so Update has nothing to
  // make the quad from.
  EXPECT_EQ(dynamic_cast<main_camera&>(*entry).node, nullptr);
}

}  // namespace
}  // namespace glimmora::pages::cam
