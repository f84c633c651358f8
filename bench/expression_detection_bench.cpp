// One frame of the expression detection beside a plain C++ loop making the same stand-in calls on the
// same arrays, measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_ExpressionDetection_Receive    ExpressionDetect's ReceiveInputDatas over one face a frame: the
//                                     source's size, frame, faces and 106 landmarks, the iris and
//                                     tongue detectors' runs, the bridge's visibilities, one Track and
//                                     the record of the tracker's weights, gaze and tongue;
//   BM_ExpressionDetection_PlainLoop  the same source, detector, bridge and tracker calls and the same
//                                     record, written straight in a loop.
//
// Receive / PlainLoop is the figure (goal: within 1.2).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "avatar/emoji/expression_detect.h"
#include "bench_runtime.h"
#include "core/global_flags.h"
#include "detection_sources/base_video_detect.h"
#include "detection_sources/desktop_sources.h"
#include "detection_sources/videodecet.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::emoji {
namespace {

// One face with its landmarks, angles, size and picture, the same every frame.
class BenchSource : public detection_sources::basevideodetect {
 public:
  BenchSource() {
    const detection_sources::FrameSize size(720.0f, 1280.0f);
    for (int k = 0; k < 106; ++k)
      points.push_back(
          {300.0f + 3.0f * static_cast<float>(k % 17), 500.0f + 5.0f * static_cast<float>(k / 17)});
    auto face =
        std::make_shared<detection::faceinfo>(size, runtime::Current().Get<detection::FaceFrameSize>());
    for (const maths::vector2& p : points) face->PushKeypoint(p.x, p.y);
    face->PushRotation(5.0f, 10.0f, 15.0f);
    faces.push_back(face);
    size_ = size;
    frame = tamrixcore::MakeConstStream(8, 8, tamrixcore::PF_R8G8B8A8, 100);
  }
  const detection::FaceList& GetFaces() override { return faces; }
  std::optional<detection_sources::PixelPoints> GetPixelFacekeypointArray() override { return points; }
  tamrixcore::PixelStreamPtr GetVideoFrame() override { return frame; }
  std::optional<detection_sources::FrameSize> GetVideoSize() override { return size_; }

  detection::FaceList faces;
  detection_sources::PixelPoints points;
  tamrixcore::PixelStreamPtr frame;

 private:
  detection_sources::FrameSize size_;
};

// A composed runtime with the bench source selected, a recording bridge and both detectors fed.
std::shared_ptr<BenchSource> Prepare(runtime::Runtime& rt) {
  auto source = std::make_shared<BenchSource>();
  core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
  rt.Get<detection_sources::DesktopSources>().file = [source] { return source; };
  rt.Get<detection_sources::videodecet>().ChooseSource(rt);
  core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(false));
  rt.Get<host::BridgeModule>().Register(std::make_shared<host::RecordingDovrapp>());
  auto& feed = rt.Get<mlservice::ServiceFeed>();
  mlservice::Points iris;
  for (int i = 0; i < 40; ++i) iris.push_back({350.0f + static_cast<float>(i), 540.0f});
  feed.For(kIrisType).run = {iris, std::nullopt};
  feed.For(kTongueType).run = {mlservice::Points{{0.5f, 0.0f}}, std::nullopt};
  return source;
}

void BM_ExpressionDetection_Receive(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = bench::Composed(owned);
  const std::shared_ptr<BenchSource> source = Prepare(rt);
  ExpressionDetect& detect = rt.Get<ExpressionDetect>();
  if (!detect.Initialize()) state.SkipWithError("the tracker does not start");
  for (auto _ : state) {
    std::optional<EmojiData> record = detect.ReceiveInputDatas();
    benchmark::DoNotOptimize(record);
  }
}
BENCHMARK(BM_ExpressionDetection_Receive);

void BM_ExpressionDetection_PlainLoop(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = bench::Composed(owned);
  const std::shared_ptr<BenchSource> source = Prepare(rt);
  detection_sources::basevideodetect& selected = rt.Get<detection_sources::videodecet>().Source();
  auto& feed = rt.Get<mlservice::ServiceFeed>();
  std::shared_ptr<mlservice::MachinelearningService> iris = feed.Create(), tongue = feed.Create();
  iris->SetType(kIrisType);
  tongue->SetType(kTongueType);
  iris->Init(720, 1280);
  tongue->Init(720, 1280);
  host::AI* ai = rt.Get<host::BridgeModule>().RequireAI();
  face::tolmi::FaceTracking tracker;
  tracker.Init(ModuleTrackerFiles());
  std::vector<float> landmarks;
  for (auto _ : state) {
    const auto size = selected.GetVideoSize();
    const tamrixcore::PixelStreamPtr frame = selected.GetVideoFrame();
    const detection::FaceList& faces = selected.GetFaces();
    const auto points = selected.GetPixelFacekeypointArray();
    const std::optional<mlservice::Points> keyPoints(
        mlservice::Points(points->begin(), points->begin() + 106));
    landmarks.clear();
    for (const maths::vector2& p : *keyPoints) {
      landmarks.push_back(p.x);
      landmarks.push_back(p.y);
    }
    const mlservice::RunAnswer eyes = iris->Run(keyPoints, frame);
    const mlservice::RunAnswer tongueOut = tongue->Run(keyPoints, frame);
    const maths::vector3& angles = *faces.front()->GetRotation();
    const std::optional<host::Numbers> visibility = ai->GetFaceVisibility();
    tracker.Track(frame, {angles.x, angles.z, angles.y}, landmarks, *visibility, (*eyes.array)[19],
                  (*eyes.array)[39], tongueOut.array->front().x);
    EmojiData record;
    for (std::int64_t i = 0; i < tracker.GetBlendshapeNumber(); ++i)
      record.weights_dict.insert_or_assign(std::string(tracker.GetBlendshapeName(i)),
                                           tracker.GetBlendshapeWeight(i));
    record.lookat = tracker.GetLookat();
    record.tongue = tracker.GetTongue();
    benchmark::DoNotOptimize(record);
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_ExpressionDetection_PlainLoop);

}  // namespace
}  // namespace glimmora::avatar::emoji
