#pragma once
// Makeup-loader tests: a loader of their own over a scripted detection source and a recording host
// bridge, the render queue initialised with its "MakeUp" layer on, recording element managers (a
// test that wants the real face overlays brings their builder back), configs written by the test
// and faces and actions made by the test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "beauty/makeup_loader.h"
#include "core/json/json_value.h"
#include "detection/pose/trans_posture.h"
#include "detection/records/action_info.h"
#include "detection/records/face_info.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/support/recording_manager.h"
#include "sticker/support/scripted_source.h"
#include "testing/temp_dir.h"

namespace glimmora::beauty::testing {

using sticker::ElementKind;
using sticker::testing::RecordingManager;

class MakeupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    camera = std::make_shared<render::CameraNode>();
    auto& queue = runtime::Current().Get<render::RenderQueue>();
    queue.Initialize(camera);
    queue.Activate("MakeUp");
    source = sticker::testing::ScriptedSource::Install();
    bridge = std::make_shared<host::RecordingDovrapp>();
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    runtime::Current().Get<detection::transposture>().OnResizeView(640, 480);
    journal.Install();
  }
  void TearDown() override { camera->Destroy(); }

  static value::TablePtr Config(std::string_view json) {
    return core::JsonToValue(core::Json::parse(json)).asTable();
  }
  // Loads the config as the entry does, from a config path inside the test's folder.
  bool Load(std::int64_t type, std::string_view json) { return Load(type, Config(json)); }
  bool Load(std::int64_t type, const value::TablePtr& config) {
    return makeup.LoadMakeup(type, folder / "makeup.json", config, camera);
  }
  // One frame as the camera entry runs it: the head-pose module reset, then the update.
  void Frame() {
    runtime::Current().Get<detection::transposture>().Reset();
    makeup.Update(0.05);
  }

  // The makeup element of a type that head target i (1..3) built last; null when none.
  std::shared_ptr<RecordingManager> Element(std::int64_t head, std::int64_t type) const {
    std::shared_ptr<RecordingManager> last;
    for (const auto& manager : journal.Of(ElementKind::Makeup, head + 3))
      if (manager->request().makeuptype == type) last = manager;
    return last;
  }
  // The face head target i's type-1 element got in its last update.
  std::shared_ptr<detection::faceinfo> LastFace(std::int64_t head) const {
    const auto element = Element(head, 1);
    return element && !element->updates.empty() ? element->updates.back().face : nullptr;
  }

  // A face whose rectangle runs from landmark 1 at (x1, y1) to landmark 25 at (x2, y2), landmark 47
  // at (nx, ny).
  static std::shared_ptr<detection::faceinfo> Face(float x1, float y1, float x2, float y2, float nx,
                                                   float ny) {
    auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(640, 480),
                                                      runtime::Current().Get<detection::FaceFrameSize>());
    face->Keypoint.assign(106, maths::vector2(0.0f));
    face->Keypoint[0] = {x1, y1};
    face->Keypoint[24] = {x2, y2};
    face->Keypoint[46] = {nx, ny};
    face->PushRotation(0, 0, 0);
    return face;
  }
  // A face centred on (cx, cy), 0.4 wide and high.
  static std::shared_ptr<detection::faceinfo> FaceAt(float cx, float cy) {
    return Face(cx - 0.2f, cy + 0.2f, cx + 0.2f, cy - 0.2f, cx, cy);
  }
  static std::shared_ptr<detection::actioninfo> Action(std::int64_t code) {
    auto action = std::make_shared<detection::actioninfo>(detection::FrameSize(640, 480));
    action->PushActionID(code);
    return action;
  }

  std::shared_ptr<render::CameraNode> camera;
  ::glimmora::testing::TempDir folder;
  std::shared_ptr<sticker::testing::ScriptedSource> source;
  std::shared_ptr<host::RecordingDovrapp> bridge;
  sticker::testing::ManagerJournal journal;
  corelib::LogCapture log;
  glimmora_makeup makeup{runtime::Current()};
};

// A config with one overlay.
inline constexpr std::string_view kOverlay =
    R"({"version": "3.0", "faceMorph": {"makeups": [{"enable": true, "name": "lips", "tag": "NORMAL"}]}})";

}  // namespace glimmora::beauty::testing
