// The outline points of a 360 x 640 segmentation mask (a person-shaped pair of ellipses, head over
// shoulders) beside its reference: one plain pass over the mask counting where coverage crosses half
// along the rows, the least any tracing reads. Compare the two figures of one run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/vision/mask_contour.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

std::vector<std::uint8_t> PersonMask() {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const double hx = (x - 180.0) / 70.0, hy = (y - 180.0) / 90.0;
      const double bx = (x - 180.0) / 160.0, by = (y - 560.0) / 260.0;
      if (hx * hx + hy * hy <= 1.0 || bx * bx + by * by <= 1.0)
        mask[static_cast<std::size_t>(y) * kWidth + x] = 255;
    }
  return mask;
}

void BM_MaskContourPoints(benchmark::State& state) {
  const std::vector<std::uint8_t> mask = PersonMask();
  const glimmora::vision::ContourSettings settings{.colorNum = 4, .density = 25.0};
  for (auto _ : state)
    benchmark::DoNotOptimize(glimmora::vision::TraceMaskContour(mask, kWidth, kHeight, settings));
}
BENCHMARK(BM_MaskContourPoints)->Unit(benchmark::kMicrosecond);

void BM_MaskContourReferenceScan(benchmark::State& state) {
  const std::vector<std::uint8_t> mask = PersonMask();
  for (auto _ : state) {
    int crossings = 0;
    for (int y = 0; y < kHeight; ++y) {
      const std::uint8_t* row = mask.data() + static_cast<std::size_t>(y) * kWidth;
      for (int x = 1; x < kWidth; ++x) crossings += (row[x] >= 128) != (row[x - 1] >= 128);
    }
    benchmark::DoNotOptimize(crossings);
  }
}
BENCHMARK(BM_MaskContourReferenceScan)->Unit(benchmark::kMicrosecond);

}  // namespace
