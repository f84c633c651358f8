// What the lip highlight mask costs a 720 x 1280 camera frame with three mouths, beside the plainest
// work on the same frame, measured side by side in one run (run with --benchmark_repetitions and
// --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_LipHighlight_BrightnessMap  the image utility's BrightnessMap at factor 2 (a 360 x 640 mask)
//                                  with the highlight quad's default shape, for three mouths about
//                                  150 pixels wide;
//   BM_LipHighlight_FrameReadOnce  a plain C++ loop reading every pixel of the frame once (its
//                                  luminance summed).
//
// BrightnessMap / FrameReadOnce is the figure (goal: within 3).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench_runtime.h"
#include "platform/imageutility/image_utility.h"
#include "runtime/runtime.h"

namespace glimmora::imageutility {
namespace {

constexpr int kWidth = 720, kHeight = 1280;

// A frame with some texture: a gradient with a ripple, so the histogram is not flat.
tamrixcore::PixelStream Frame() {
  tamrixcore::PixelStream frame;
  frame.size = {kWidth, kHeight};
  frame.format = tamrixcore::PF_R8G8B8A8;
  frame.pixels.resize(static_cast<std::size_t>(kWidth) * kHeight * 4);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      std::uint8_t* p = &frame.pixels[(static_cast<std::size_t>(y) * kWidth + x) * 4];
      p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) & 255);
      p[1] = static_cast<std::uint8_t>((x ^ y) & 255);
      p[2] = static_cast<std::uint8_t>((x + 2 * y) & 255);
      p[3] = 255;
    }
  return frame;
}

// Three mouths of 22 points each (the highlight quad's layout), centred at the given places.
std::vector<double> Mouths() {
  std::vector<double> points;
  for (const auto& [cx, cy] : {std::pair{200.0, 500.0}, std::pair{500.0, 700.0}, std::pair{360.0, 1000.0}}) {
    auto put = [&](double dx, double dy) { points.insert(points.end(), {cx + dx, cy + dy}); };
    const double xs[5] = {-75, -35, 0, 35, 75};
    const double top[5] = {0, -28, -22, -28, 0};
    const double bottom[5] = {0, 30, 36, 30, 0};
    for (int i = 0; i < 5; ++i) put(xs[i], top[i]);
    for (int i = 4; i >= 0; --i) put(xs[i] * 0.8, i == 0 || i == 4 ? 0 : -4);
    put(xs[0], 0);
    for (int i = 0; i < 5; ++i) put(xs[i] * 0.8, i == 0 || i == 4 ? 0 : 4);
    put(xs[4], 0);
    for (int i = 3; i >= 1; --i) put(xs[i], bottom[i]);
    put(xs[0], 0);  // the corners
    put(xs[4], 0);
  }
  return points;
}

void BM_LipHighlight_BrightnessMap(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  bench::EngineStandIn(owned);
  const tamrixcore::PixelStream frame = Frame();
  tamrixcore::PixelStream mask;
  mask.size = {kWidth / 2, kHeight / 2};
  mask.format = tamrixcore::PF_R8G8B8;
  mask.pixels.assign(static_cast<std::size_t>(kWidth / 2) * (kHeight / 2) * 3, 0);
  const std::vector<double> points = Mouths();
  for (auto _ : state) {
    ImageUtility::BrightnessMap(frame, mask, points, 0.015, 2, 3, {0.0f, 1.0f, 0.0f},
                                {0.3f, 0.1f, 0.1f, 0.1f}, 2.0);
    benchmark::DoNotOptimize(mask.pixels.data());
    benchmark::ClobberMemory();
  }
  std::size_t lit = 0;
  for (std::size_t i = 0; i < mask.pixels.size(); i += 3) lit += mask.pixels[i] != 0;
  state.counters["lit"] = static_cast<double>(lit);
}
BENCHMARK(BM_LipHighlight_BrightnessMap)->Unit(benchmark::kMicrosecond);

void BM_LipHighlight_FrameReadOnce(benchmark::State& state) {
  const tamrixcore::PixelStream frame = Frame();
  for (auto _ : state) {
    std::uint64_t sum = 0;
    const std::uint8_t* p = frame.pixels.data();
    for (std::size_t i = 0, n = frame.pixels.size(); i < n; i += 4)
      sum += 77u * p[i] + 150u * p[i + 1] + 29u * p[i + 2];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_LipHighlight_FrameReadOnce)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::imageutility
