#pragma once
// A runtime whose detection source, ML detectors and host bridge a test sets frame by frame, for the
// expression detection's two holders.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/emoji/expression_detect.h"
#include "avatar/emoji/head_detection.h"
#include "core/global_flags.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "platform/corelib/log.h"
#include "platform/host/dovrapp.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::avatar::emoji::testing {

// Faces, size, picture and landmarks as the test sets them; it notes the order of the calls.
class FrameSource : public detection_sources::basevideodetect {
 public:
  const detection::FaceList& GetFaces() override {
    calls.push_back("GetFaces");
    return faces;
  }
  std::optional<detection_sources::PixelPoints> GetPixelFacekeypointArray() override {
    calls.push_back("GetPixelFacekeypointArray");
    return points;
  }
  tamrixcore::PixelStreamPtr GetVideoFrame() override {
    calls.push_back("GetVideoFrame");
    return frame;
  }
  std::optional<detection_sources::FrameSize> GetVideoSize() override {
    calls.push_back("GetVideoSize");
    return size;
  }

  detection::FaceList faces;
  std::optional<detection_sources::PixelPoints> points;
  tamrixcore::PixelStreamPtr frame;
  std::optional<detection_sources::FrameSize> size;
  std::vector<std::string> calls;
};

// A face of 106 landmarks at pixel (k, 2k + 1) + offset, with its angles.
inline std::vector<maths::vector2> FacePoints(float offset = 0.0f) {
  std::vector<maths::vector2> points;
  for (int k = 0; k < 106; ++k)
    points.push_back({static_cast<float>(k) + offset, 2.0f * static_cast<float>(k) + 1.0f});
  return points;
}

inline std::shared_ptr<detection::faceinfo> Face(const std::vector<maths::vector2>& points,
                                                 maths::vector3 pitchRollYaw,
                                                 detection_sources::FrameSize size) {
  auto face = std::make_shared<detection::faceinfo>(size, runtime::Current().Get<detection::FaceFrameSize>());
  for (const maths::vector2& p : points) face->PushKeypoint(p.x, p.y);
  face->PushRotation(pitchRollYaw.x, pitchRollYaw.y, pitchRollYaw.z);
  return face;
}

// Iris answers: 40 points, point i at (1000 + i, 2000 + i).
inline mlservice::Points IrisPoints(std::size_t count = 40) {
  mlservice::Points points;
  for (std::size_t i = 0; i < count; ++i)
    points.push_back({1000.0f + static_cast<float>(i), 2000.0f + static_cast<float>(i)});
  return points;
}

class ExpressionDetectionTest : public ::testing::Test {
 public:
  void SetUp() override {
    runtime::Runtime& rt = runtime::Current();
    // The desktop flag selects the test's source; the holders then run as on a platform without it.
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    rt.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(false));
    rt.Get<host::BridgeModule>().Register(bridge);
    feed = &rt.Get<mlservice::ServiceFeed>();
    feed->For(kIrisType).run = {IrisPoints(), std::nullopt};
    feed->For(kTongueType).run = {mlservice::Points{{0.75f, 0.0f}}, std::nullopt};
    SetFrame(1);
  }

  // A frame of `faces` faces (the first at FacePoints(), the next offset by 500), 640 x 480.
  void SetFrame(int faces, maths::vector3 pitchRollYaw = {10.0f, 20.0f, 30.0f}) {
    source->size = detection_sources::FrameSize(640.0f, 480.0f);
    source->frame = tamrixcore::MakeConstStream(4, 4, tamrixcore::PF_R8G8B8A8, 128);
    source->faces.clear();
    source->points = detection_sources::PixelPoints{};
    for (int i = 0; i < faces; ++i) {
      const std::vector<maths::vector2> points = FacePoints(500.0f * static_cast<float>(i));
      source->faces.push_back(Face(points, pitchRollYaw, *source->size));
      source->points->insert(source->points->end(), points.begin(), points.end());
    }
  }

  std::unique_ptr<HeadDetection> MakeHead() {
    auto head = std::make_unique<HeadDetection>(DetectionServices::Of(runtime::Current()));
    EXPECT_TRUE(head->Start());
    return head;
  }
  ExpressionDetect& Module() {
    ExpressionDetect& detect = runtime::Current().Get<ExpressionDetect>();
    EXPECT_TRUE(detect.Initialize());
    return detect;
  }

  // The holder of a table row: a started head, or the started module's detection.
  ExpressionDetection& Start(bool logged) {
    if (!logged) return Module().Detection();
    head_ = MakeHead();
    return *head_;
  }

  std::shared_ptr<FrameSource> source = std::make_shared<FrameSource>();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  mlservice::ServiceFeed* feed = nullptr;

 private:
  std::unique_ptr<HeadDetection> head_;
};

// Both holders behind one face: the head's checked form and the module's lax form.
struct Holder {
  const char* name;
  bool logged;
};
inline constexpr Holder kHolders[] = {{"head", true}, {"module", false}};

}  // namespace glimmora::avatar::emoji::testing
