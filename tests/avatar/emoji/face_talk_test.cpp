// face-talk played through the desktop's recorded-frames source, with its iris file handed as a host
// hands its irises and its tongue file fed as a host's detector would answer: the records of both
// holders follow the recorded mouth, lids, glance and tongue, the weights within 0.05 of what the
// tracker's documented measures give for the recorded landmarks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "avatar/emoji/expression_detect.h"
#include "avatar/emoji/head_detection.h"
#include "core/global_flags.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/file_video_detect.h"
#include "detection_sources/videodecet.h"
#include "embedding/iris_keypoints.h"
#include "embedding/recording_folder.h"
#include "platform/corelib/file_system.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/mlservice/service_feed.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::emoji {
namespace {

const std::string kFaceTalk = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-talk";
constexpr int kFrames = 40;
constexpr int kOpenMouthFirst = 7, kOpenMouthLast = 17;  // the recording's open-mouth frames
constexpr int kShutEyes = 23;                            // both eyes shut
constexpr int kTongueFirst = 10, kTongueLast = 14;       // the tongue out (0.8)
constexpr int kGlanceFrame = 33;                         // the pupils farthest to the image's right

std::vector<std::string> Lines(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

// An iris file line: the frame size, then 40 points as x y seen.
IrisKeypoints IrisLine(const std::string& line) {
  std::istringstream in(line);
  IrisKeypoints irises;
  float x = 0, y = 0, seen = 0;
  in >> irises.width >> irises.height;
  while (in >> x >> y >> seen) {
    irises.xy.insert(irises.xy.end(), {x, y});
    irises.seen.push_back(seen == 1.0f);
  }
  return irises;
}

float Distance(const detection_sources::PixelPoints& p, int a, int b) {
  return glm::distance(p[static_cast<std::size_t>(a)], p[static_cast<std::size_t>(b)]);
}

// The documented measures, over the recorded landmarks.
float JawOpen(const detection_sources::PixelPoints& p) {
  return std::clamp(2.0f * Distance(p, 98, 102) / Distance(p, 43, 16), 0.0f, 1.0f);
}
float BlinkFirstEye(const detection_sources::PixelPoints& p) {
  const float gap = (Distance(p, 53, 57) + Distance(p, 72, 73) + Distance(p, 54, 56)) / 3.0f;
  return std::clamp(1.0f - gap / Distance(p, 52, 55) / 0.3f, 0.0f, 1.0f);
}

class FaceTalk : public ::testing::Test {
 protected:
  void SetUp() override {
    runtime::Runtime& rt = runtime::Current();
    std::string error;
    const auto frames = embedding::ListFrames(kFaceTalk + "/frames", error);
    ASSERT_TRUE(frames) << error;
    ASSERT_TRUE(embedding::LayOutRecording(*frames, kFaceTalk + "/point.txt", std::nullopt,
                                           dir.path() / "palm", error))
        << error;
    render::emptyimage::Initialize(runtime::Current());
    rt.Get<corelib::IFileSystem>().SetRoot("test:", dir.path().string());
    rt.Get<host::BridgeModule>().Register(bridge);
    mainCamera = std::make_shared<render::CameraNode>();
    mainCamera->SetName("MainCamera");
    mainCamera->CreateRealCameraProjection(0.01f, 20.0f);
    mainCamera->LookAt(maths::vector3(0.0f), maths::vector3(0.0f, 0.0f, -1.0f),
                       maths::vector3(0.0f, 1.0f, 0.0f));
    mainCamera->Recalculate();
    queue.Initialize(mainCamera);
    queue.Activate("Output");
    source = std::make_shared<detection_sources::windowsvideodetect_file>(rt, &queue);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    rt.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(false));  // the source is chosen
    source->Initialize("test:palm/", "output%04d.jpg", "point.txt");
    ASSERT_TRUE(source->WaitForLoads());
    irises = Lines(kFaceTalk + "/iris.txt");
    tongues = Lines(kFaceTalk + "/tongue.txt");
    ASSERT_EQ(irises.size(), static_cast<std::size_t>(kFrames));
    ASSERT_EQ(tongues.size(), static_cast<std::size_t>(kFrames));
  }

  // Shows frame `frame` (from 1) with its irises and tongue value fed.
  void Show(int frame) {
    source->Update(frame == 1 ? 0.0 : 1.0 / 30.0);
    source->WaitForLoads();
    ASSERT_EQ(source->frameindex, frame);
    // The irises as a host hands them, of the recorded frame: the detector answers them in pixels of
    // the detection frame (the recording's pictures are smaller than the frame it was recorded on).
    std::string error;
    ASSERT_TRUE(embedding::HandIrisKeypoints(runtime::Current(),
                                             IrisLine(irises[static_cast<std::size_t>(frame - 1)]), error))
        << error;
    auto& feed = runtime::Current().Get<mlservice::ServiceFeed>();
    feed.For(kTongueType).run = {
        mlservice::Points{{std::stof(tongues[static_cast<std::size_t>(frame - 1)]), 0.0f}}, std::nullopt};
  }

  ::glimmora::testing::TempDir dir;
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  std::shared_ptr<render::CameraNode> mainCamera;
  render::RenderQueue queue{runtime::Current()};
  std::shared_ptr<detection_sources::windowsvideodetect_file> source;
  std::vector<std::string> irises, tongues;
};

TEST_F(FaceTalk, BothHoldersFollowTheRecordedMouthLidsGlanceAndTongue) {
  runtime::Runtime& rt = runtime::Current();
  ExpressionDetect& module = rt.Get<ExpressionDetect>();
  ASSERT_TRUE(module.Initialize());
  HeadDetection head(DetectionServices::Of(rt));
  ASSERT_TRUE(head.Start());
  for (int frame = 1; frame <= kFrames; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    Show(frame);
    EXPECT_TRUE(module.GetPosition());
    const std::optional<EmojiData> fromModule = module.ReceiveInputDatas();
    const std::optional<EmojiData> fromHead = head.ReceiveInputDatas();
    ASSERT_TRUE(fromModule);
    ASSERT_TRUE(fromHead);
    const detection_sources::PixelPoints points = *source->GetPixelFacekeypointArray();
    for (const EmojiData* record : {&*fromModule, &*fromHead}) {
      const bool open = frame >= kOpenMouthFirst && frame <= kOpenMouthLast;
      if (open) {
        EXPECT_NEAR(record->Weight("jawOpen"), JawOpen(points), 0.05f);
        EXPECT_GT(record->Weight("jawOpen"), 0.1f);
      } else {
        EXPECT_LT(record->Weight("jawOpen"), 0.1f);
      }
      if (frame == kShutEyes) {
        EXPECT_NEAR(record->Weight("eyeBlink_L"), BlinkFirstEye(points), 0.05f);
        EXPECT_GT(record->Weight("eyeBlink_L"), 0.9f);
        EXPECT_GT(record->Weight("eyeBlink_R"), 0.9f);
      } else if (frame < 20) {
        EXPECT_LT(record->Weight("eyeBlink_L"), 0.1f);
      }
      const bool tongueOut = frame >= kTongueFirst && frame <= kTongueLast;
      EXPECT_FLOAT_EQ(record->tongue, tongueOut ? 0.8f : 0.0f);
      if (frame == kGlanceFrame) {
        EXPECT_GT(record->lookat.x, 0.1f);
      }
      if (frame == 1) {
        EXPECT_NEAR(record->lookat.x, 0.0f, 0.02f);
      }
    }
  }
}

}  // namespace
}  // namespace glimmora::avatar::emoji
