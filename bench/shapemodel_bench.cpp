// The shape model's blend for a 5,000-vertex face with 50 targets, every weight set (GetBlendShape:
// base + sum of w_k (target_k - base) into the answered stream), beside a plain C++ loop computing the
// same sums into a buffer of the same size. Both report the time per blend; the ratio is the
// model's overhead.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/shapemodel/bs.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::shapemodel {
namespace {

constexpr std::size_t kVertices = 5000;
constexpr std::size_t kTargets = 50;

std::vector<float> Positions(std::size_t seed) {
  std::vector<float> out(kVertices * 3);
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>((i * 7919 + seed * 104729) % 1000) / 1000.0f;
  return out;
}

std::vector<double> Weights() {
  std::vector<double> w(kTargets);
  for (std::size_t k = 0; k < kTargets; ++k) w[k] = static_cast<double>(k + 1) / kTargets;
  return w;
}

std::shared_ptr<tamrixcore::VertexStream> Stream(const std::vector<float>& positions) {
  auto stream = std::make_shared<tamrixcore::VertexStream>();
  stream->SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  stream->SetAttributeData(tamrixcore::ATTRIBUTE_POSITION, positions);
  return stream;
}

void BM_ShapeModelBlend(benchmark::State& state) {
  BS bs;
  bs.load_blendshape(*Stream(Positions(0)));
  for (std::size_t k = 1; k <= kTargets; ++k) bs.load_blendshape(*Stream(Positions(k)));
  bs.build_blendshape();
  bs.ReceiveWeights(Weights());
  for (auto _ : state) {
    tamrixcore::VertexStreamPtr blended = bs.GetBlendShape();
    benchmark::DoNotOptimize(blended->Find(tamrixcore::ATTRIBUTE_POSITION)->data.data());
    blended->TakeDirtyRange();
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(kVertices);
  state.counters["targets"] = static_cast<double>(kTargets);
}
BENCHMARK(BM_ShapeModelBlend);

void BM_ShapeModelBlendPlainLoop(benchmark::State& state) {
  const std::vector<float> base = Positions(0);
  std::vector<std::vector<float>> deltas(kTargets);
  for (std::size_t k = 0; k < kTargets; ++k) {
    deltas[k] = Positions(k + 1);
    for (std::size_t i = 0; i < base.size(); ++i) deltas[k][i] -= base[i];
  }
  std::vector<float> weights;
  for (const double w : Weights()) weights.push_back(static_cast<float>(w));
  std::vector<float> out(base.size());
  for (auto _ : state) {
    out = base;
    for (std::size_t k = 0; k < kTargets; ++k)
      for (std::size_t i = 0; i < out.size(); ++i) out[i] += weights[k] * deltas[k][i];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(kVertices);
  state.counters["targets"] = static_cast<double>(kTargets);
}
BENCHMARK(BM_ShapeModelBlendPlainLoop);

}  // namespace
}  // namespace glimmora::shapemodel
