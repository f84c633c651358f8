// One camera frame through the detector registry as the source and the entry drive it (Initialize,
// Update, RunSegment with judges that want a run), beside the same frame with every detector
// registered and none marked: what a marked detector costs per frame over one that is not.
// Marked: iris (40 points per face, converted) and the portrait mask (128 x 226, into its texture).
#include <benchmark/benchmark.h>

#include "bench_runtime.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "platform/mlservice/service_feed.h"
#include "runtime/runtime.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::detection {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

tamrixcore::PixelStreamPtr PortraitMask() {
  auto mask = std::make_shared<tamrixcore::PixelStream>();
  mask->size = maths::vector2(128, 226);
  mask->format = tamrixcore::PF_L8;
  mask->pixels.resize(128 * 226);
  for (size_t i = 0; i < mask->pixels.size(); ++i) mask->pixels[i] = static_cast<std::uint8_t>(i);
  return mask;
}

void Feed(mlservice::ServiceFeed& feed) {
  mlservice::Points iris;
  for (int i = 0; i < 40; ++i) iris.emplace_back(300.0f + i, 500.0f + i);
  feed.For(detection_defined::MLServiceType(detection_defined::detectType::IrisDetection)).run = {
      iris, mlservice::Confidences(40, 0.9f)};
  feed.For(detection_defined::faceSegType::CNNSEG_FULL).mask = PortraitMask();
}

void RunFrames(benchmark::State& state, bool marked) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  Feed(rt->Get<mlservice::ServiceFeed>());
  auto& registry = rt->Get<faceseg>();
  registry.RegisterAllSeg();
  auto owner = value::Table::Make();
  auto judge =
      value::MakeFunction("judge", [](const value::Values&) { return value::Values{value::Bool(true)}; });
  for (std::int64_t key :
       {detection_defined::detectType::IrisDetection, detection_defined::faceSegType::CNNSEG_FULL}) {
    registry.RegisterSegJudgeFunc(key, owner, judge);
    registry.SetSegMark(key, marked);
  }
  auto frame = tamrixcore::MakeConstStream(kWidth, kHeight, tamrixcore::PF_R8G8B8A8, 90);
  for (auto _ : state) {
    registry.Initialize(kWidth, kHeight);
    registry.Update(frame, 0.033);
    if (registry.GetSegmentMark()) registry.RunSegment();
    benchmark::DoNotOptimize(registry.GetCachedSegTexture(detection_defined::faceSegType::CNNSEG_FULL));
  }
}

void BM_RegistryFrameNoneMarked(benchmark::State& state) {
  RunFrames(state, false);
}
void BM_RegistryFrameIrisAndPortrait(benchmark::State& state) {
  RunFrames(state, true);
}
BENCHMARK(BM_RegistryFrameNoneMarked);
BENCHMARK(BM_RegistryFrameIrisAndPortrait);

}  // namespace
}  // namespace glimmora::detection
