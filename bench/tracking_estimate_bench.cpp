// One frame of the face library's tracker component beside a plain C++ loop computing the same
// measures over arrays, measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_TrackingEstimate_Component  SetFaceData on a TrackingComponent with one face of 480 landmark
//                                  numbers and 106 visibilities, then its 53 weights and running
//                                  averages, its confidences, gaze and rotation read back;
//   BM_TrackingEstimate_PlainLoop  the same blink, jaw, smile, confidence, gaze and rotation measures
//                                  and the 30-frame averages of 53 weights, written straight over the
//                                  arrays.
//
// Component / PlainLoop is the figure (goal: within 1.2).
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "bench_runtime.h"
#include "maths/yaw_pitch_roll.h"
#include "platform/face/install.h"
#include "platform/face/tolmi/tracking_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"

namespace glimmora::face::tolmi {
namespace {

// A face of 240 points with some spread (the 106 landmarks where the measures look, the extra ones
// absent), varied a little per frame so nothing is constant-folded.
std::vector<float> Face(int frame) {
  std::vector<float> landmarks(480, -1.0f);
  for (int k = 0; k < 106; ++k) {
    landmarks[2 * k] = 300.0f + 3.0f * static_cast<float>(k % 17) + 0.01f * static_cast<float>(frame % 7);
    landmarks[2 * k + 1] = 500.0f + 5.0f * static_cast<float>(k / 17) + 0.3f * static_cast<float>(k % 5);
  }
  return landmarks;
}

void BM_TrackingEstimate_Component(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  bench::EngineStandIn(owned);
  owned->Install(face::kLibrary);
  tamrixcore::ScenePtr scene = owned->Get<tamrixcore::Engine>().GetSceneManager().CreateScene("bench");
  tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
  auto tracker = std::static_pointer_cast<TrackingComponent>(node->CreateComponent(CT_TRACK));
  const std::vector<float> faces[2] = {Face(0), Face(1)};
  const std::vector<float> visibility(106, 0.9f);
  int frame = 0;
  for (auto _ : state) {
    const std::vector<float>& landmarks = faces[frame++ & 1];
    tracker->SetFaceData(true, {5.0f, 10.0f, 15.0f}, landmarks, visibility, {landmarks[208], landmarks[209]},
                         {landmarks[210], landmarks[211]}, 0.0f);
    float sum = 0.0f;
    for (std::int64_t i = 0; i < tracker->GetBlendshapeNumber(); ++i)
      sum += *tracker->GetBlendshapeWeight(i) + *tracker->GetBlendshapeWeightAvg(i);
    for (const auto& [key, confidence] : tracker->GetConfidence()) sum += confidence;
    sum += tracker->GetLookat()->x + tracker->GetTrackingRotation().w;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TrackingEstimate_Component);

float Dist(const float* p, int a, int b) {
  return std::hypot(p[2 * a] - p[2 * b], p[2 * a + 1] - p[2 * b + 1]);
}

float Clamp(float v) {
  return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v;
}

void BM_TrackingEstimate_PlainLoop(benchmark::State& state) {
  const std::vector<float> faces[2] = {Face(0), Face(1)};
  const std::vector<float> visibility(106, 0.9f);
  std::array<std::array<float, 53>, 30> ring{};
  std::size_t filled = 0, next = 0;
  int frame = 0;
  for (auto _ : state) {
    const float* p = faces[frame++ & 1].data();
    std::array<float, 53> weights{};
    weights[8] =
        Clamp(1.0f - (Dist(p, 53, 57) + Dist(p, 72, 73) + Dist(p, 54, 56)) / 3.0f / Dist(p, 52, 55) / 0.3f);
    weights[9] =
        Clamp(1.0f - (Dist(p, 59, 63) + Dist(p, 75, 76) + Dist(p, 60, 62)) / 3.0f / Dist(p, 58, 61) / 0.3f);
    weights[24] = Clamp(2.0f * Dist(p, 98, 102) / Dist(p, 43, 16));
    weights[43] = weights[44] = Clamp((Dist(p, 84, 90) / Dist(p, 52, 61) - 0.55f) / 0.25f);
    float left = 0.0f, right = 0.0f, mouth = 0.0f;
    for (int k : {52, 53, 54, 55, 56, 57, 72, 73, 74, 104}) left += visibility[static_cast<std::size_t>(k)];
    for (int k : {58, 59, 60, 61, 62, 63, 75, 76, 77, 105}) right += visibility[static_cast<std::size_t>(k)];
    for (int k = 84; k <= 103; ++k) mouth += visibility[static_cast<std::size_t>(k)];
    float u = 0.0f, v = 0.0f;
    for (const auto& [a, b, pupil] : {std::array{52, 55, 104}, std::array{58, 61, 105}}) {
      const float ax = p[2 * a], ay = p[2 * a + 1], bx = p[2 * b], by = p[2 * b + 1];
      const float half = std::hypot(bx - ax, by - ay) / 2.0f;
      const float ex = (bx - ax) / (2.0f * half), ey = (by - ay) / (2.0f * half);
      const float ox = p[2 * pupil] - (ax + bx) / 2.0f, oy = p[2 * pupil + 1] - (ay + by) / 2.0f;
      u += (ox * ex + oy * ey) / half / 2.0f;
      v += (ox * -ey + oy * ex) / half / 2.0f;
    }
    const float length = std::sqrt(u * u + v * v + 1.0f);
    const maths::Quaternion rotation = maths::YawPitchRoll(
        10.0f * 3.14159265f / 180.0f, 5.0f * 3.14159265f / 180.0f, 15.0f * 3.14159265f / 180.0f);
    ring[next] = weights;
    next = (next + 1) % ring.size();
    filled = filled < ring.size() ? filled + 1 : filled;
    std::array<float, 53> averages{};
    for (std::size_t f = 0; f < filled; ++f)
      for (std::size_t i = 0; i < 53; ++i) averages[i] += ring[f][i];
    float sum = 0.0f;
    for (std::size_t i = 0; i < 53; ++i) sum += weights[i] + averages[i] / static_cast<float>(filled);
    sum += left / 10.0f + right / 10.0f + mouth / 20.0f + u / length + rotation.w;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TrackingEstimate_PlainLoop);

}  // namespace
}  // namespace glimmora::face::tolmi
