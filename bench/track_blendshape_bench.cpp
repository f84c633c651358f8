// One frame of the blendshape tracking behaviour: the tracker's 53 names read and corrected (a
// range for every name), 10 symmetric pairs, 5 correlation entries, the confidence fading of both
// regions (the left eye unreliable, so its nine copies), and three morphers of 52 channels written.
// Beside it, a plain C++ loop doing the same arithmetic over arrays (weights, ranges, pair and
// channel indices resolved beforehand). The goal is within 2x of the plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "behaviors/tracking/track_blendshape.h"
#include "bench_runtime.h"
#include "core/json/orvel_json.h"
#include "platform/face/tolmi/blendshape_names.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {
namespace {

using face::tolmi::kBlendshapeCount;
using face::tolmi::kBlendshapeNames;

constexpr int kMorphers = 3, kPairs = 10, kCorrelations = 5;

float TrackedWeight(std::size_t i) {
  return static_cast<float>((i * 37) % 100) / 100.0f;
}

std::string CorrectionJson() {
  std::string json = "{";
  for (std::size_t i = 0; i < kBlendshapeCount; ++i)
    json += "\"" + std::string(kBlendshapeNames[i]) +
            "\": {\"min_weight\": 0.1, \"max_weight\": 0.9, \"correct\": 0.95},";
  json += "\"symmetry\": [";
  for (int p = 0; p < kPairs; ++p)
    json += std::string(p ? "," : "") + "{\"pair\": [\"" + std::string(kBlendshapeNames[2 * p]) + "\", \"" +
            std::string(kBlendshapeNames[2 * p + 1]) + "\"], \"threshold\": 0.5}";
  json += "], \"correlate\": {";
  for (int c = 0; c < kCorrelations; ++c)
    json += std::string(c ? "," : "") + "\"" + std::string(kBlendshapeNames[30 + c]) + "\": {\"mul\": \"" +
            std::string(kBlendshapeNames[20 + c]) + "\", \"less_plus\": {\"" +
            std::string(kBlendshapeNames[40 + c]) + "\": 0.2}}";
  return json + "}}";
}

struct Avatar {
  Avatar() {
    auto& engine = runtime::Current().Get<tamrixcore::Engine>();
    scene = engine.GetSceneManager().CreateScene("avatar bench");
    tamrixcore::NodePtr trackerNode = scene->CreateNode(tamrixcore::CT_NODE);
    scene->GetRootNode()->AttachNode(trackerNode);
    tracker = std::dynamic_pointer_cast<face::tolmi::TrackingComponent>(
        trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    face::tolmi::TrackingEstimate estimate;
    for (std::size_t i = 0; i < kBlendshapeCount; ++i)
      estimate.weights[i] = estimate.averages[i] = TrackedWeight(i);
    estimate.leftEyeConfidence = 0.5f;
    estimate.rightEyeConfidence = 0.9f;
    estimate.mouthConfidence = 0.9f;
    tracker->SetScript([estimate] { return std::optional(estimate); });
    scene->OnUpdate(1.0 / 30.0);  // the tracker takes the face and keeps it while no scene update passes
    avatar = scene->CreateNode(tamrixcore::CT_NODE);
    scene->GetRootNode()->AttachNode(avatar);
    for (int m = 0; m < kMorphers; ++m) {
      tamrixcore::NodePtr head = scene->CreateNode(tamrixcore::CT_NODE);
      avatar->AttachNode(head);
      auto blend = std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(
          head->CreateComponent(tamrixcore::CT_BLENDSHAPE));
      for (std::size_t c = 0; c < 52; ++c)
        blend->AddTarget("docs:t.mesh", "Face_" + std::string(kBlendshapeNames[c]));
      head->CreateComponent(tamrixcore::CT_MORPH);
    }
    behaviour = TrackBlendshape::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    behaviour->rawset("Node", value::Value(avatar));
    behaviour->Tracking = tracker;
    behaviour->Awake();
  }
  ~Avatar() { runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene); }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr avatar;
  std::shared_ptr<face::tolmi::TrackingComponent> tracker;
  std::shared_ptr<TrackBlendshape> behaviour;
};

void BM_TrackBlendshapeFrame(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  Avatar a;
  // Load the correction through the behaviour's own file path, so the frame runs it.
  const std::string path = "/tmp/glimmora_track_blendshape_bench.json";
  core::SaveJsonObject(core::LoadJsonString(CorrectionJson()), path);
  a.behaviour->SetBsCorrectConfig(path);
  if (a.behaviour->Correction().ranges.size() != kBlendshapeCount)
    state.SkipWithError("no correction loaded");
  for (auto _ : state) a.behaviour->Update(1.0 / 30.0);
  benchmark::DoNotOptimize(a.behaviour->GetBlendShapeWeights().WeightCount());
}
BENCHMARK(BM_TrackBlendshapeFrame);

// The same frame's arithmetic over arrays.
struct Plain {
  std::array<double, kBlendshapeCount> raw{}, w{};
  std::array<double, kBlendshapeCount> lo{}, hi{}, top{};
  std::array<std::array<std::size_t, 2>, kPairs> pairs{};
  std::array<std::array<std::size_t, 3>, kCorrelations> correlate{};  // name, mul, less_plus name
  std::array<std::pair<std::size_t, std::size_t>, 9> copies{};
  std::vector<std::size_t> eyeNames, mouthNames;
  std::array<double, 27> fade{};
  std::array<std::array<std::size_t, 52>, kMorphers> channelSlot{};
  std::array<std::array<double, 52>, kMorphers> channels{};
  Plain() {
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) {
      raw[i] = TrackedWeight(i);
      lo[i] = 0.1;
      hi[i] = 0.9;
      top[i] = 0.95;
    }
    for (std::size_t p = 0; p < kPairs; ++p) pairs[p] = {2 * p, 2 * p + 1};
    for (std::size_t c = 0; c < kCorrelations; ++c) correlate[c] = {30 + c, 20 + c, 40 + c};
    for (std::size_t k = 0; k < 9; ++k) copies[k] = {k, k + 9};
    for (std::size_t k = 0; k < 19; ++k) eyeNames.push_back(k);
    for (std::size_t k = 0; k < 27; ++k) mouthNames.push_back(19 + k);
    for (auto& m : channelSlot)
      for (std::size_t c = 0; c < 52; ++c) m[c] = c;
  }
  static double Valid(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
  void Frame() {
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) {
      const double x = raw[i];
      const double v = x < lo[i] ? 0.0 : x > hi[i] ? top[i] : (x - lo[i]) / (hi[i] - lo[i]) * top[i];
      w[i] = Valid(v);
    }
    for (const auto& p : pairs)
      if (std::abs(w[p[0]] - w[p[1]]) < 0.5) w[p[0]] = w[p[1]] = (w[p[0]] + w[p[1]]) / 2.0;
    for (const auto& c : correlate) w[c[0]] = Valid(std::min(w[c[0]] * w[c[1]], w[c[2]] + 0.2));
    for (const auto& [to, from] : copies) w[to] = w[from];
    // The fades' frame: each region's values copied into its fade and back (a running fade would
    // blend them on the way).
    for (const std::vector<std::size_t>* names : {&eyeNames, &mouthNames}) {
      std::size_t n = 0;
      for (std::size_t k : *names) fade[n++] = w[k];
      n = 0;
      for (std::size_t k : *names) w[k] = fade[n++];
    }
    for (std::size_t m = 0; m < kMorphers; ++m)
      for (std::size_t c = 0; c < 52; ++c) channels[m][c] = Valid(w[channelSlot[m][c]]);
  }
};

void BM_PlainTrackBlendshapeArithmetic(benchmark::State& state) {
  Plain plain;
  for (auto _ : state) {
    plain.Frame();
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainTrackBlendshapeArithmetic);

}  // namespace
}  // namespace glimmora::behaviors::tracking
