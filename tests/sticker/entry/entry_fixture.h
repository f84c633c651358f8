#pragma once
// Sticker-entry tests: a fresh entry over a scripted detection source and a recording host bridge,
// recording managers for every kind, packages written by the test into a folder of its own, and
// faces and actions made by the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "detection/pose/trans_posture.h"
#include "detection/records/action_info.h"
#include "detection/records/face_info.h"
#include "platform/corelib/log.h"
#include "platform/host/recording_dovrapp.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"
#include "sticker/support/recording_manager.h"
#include "sticker/support/scripted_source.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::testing {

class EntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    source = ScriptedSource::Install();
    bridge = std::make_shared<host::RecordingDovrapp>();
    runtime::Current().Get<host::BridgeModule>().Register(bridge);
    journal.Install();
    entry.Initialize(nullptr);
    entry.OnResizeView(640, 480);
  }

  // Writes the package's config.json and loads it.
  bool Load(std::string_view json) {
    folder.Write("config.json", json);
    return entry.LoadConfig(folder / "config.json");
  }
  // One frame as the camera entry runs it: the head-pose module reset, then the update.
  void Frame() {
    runtime::Current().Get<detection::transposture>().Reset();
    entry.Update(0.05, nullptr);
  }

  // A face whose box runs from (x1, y1) (landmark 1) to (x2, y2) (landmark 25), nose tip at (nx, ny).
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

  // The manager of a kind on head target i (0: the shared container); null when none was built.
  std::shared_ptr<RecordingManager> On(ElementKind kind, std::int64_t i) const {
    const auto found = journal.Of(kind, i == 0 ? std::nullopt : std::optional<std::int64_t>(i));
    return found.empty() ? nullptr : found.back();
  }

  ::glimmora::testing::TempDir folder;
  std::shared_ptr<ScriptedSource> source;
  std::shared_ptr<host::RecordingDovrapp> bridge;
  ManagerJournal journal;
  corelib::LogCapture log;
  glimmora& entry = runtime::Current().Get<glimmora>();
};

}  // namespace glimmora::sticker::testing
