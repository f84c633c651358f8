// One 1,000-line keypoint-rectangle file read and tessellated by the video template's parse service
// (its frames delivered to the reading on the script thread), beside a plain C++ loop reading and
// tessellating the same lines in one thread, measured side by side in one run (run with
// --benchmark_repetitions and --benchmark_enable_random_interleaving, and compare medians):
//
//   BM_KeypointParse_VideoService  ParseKeypointFile of a mask sequence's reading: the file checked,
//                                  the service made, PaserFile queued, then the parse waited for and
//                                  its 1,000 frames (121 grid points and coordinates each) delivered;
//   BM_KeypointParse_PlainLoop     std::getline and strtod over the same file, each line's 121 points
//                                  and texture coordinates computed into a vector of frames.
//
// VideoService / PlainLoop is the figure (goal: within 1.2).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_runtime.h"
#include "platform/corelib/services/services_system.h"
#include "runtime/runtime.h"
#include "templates/keypoints/parse_services.h"
#include "templates/keypoints/video_keypoint_reading.h"

namespace glimmora::templates::keypoints {
namespace {

constexpr int kLines = 1000;

// The file of 1,000 moving rectangles, written once per run.
const std::string& KeypointFile() {
  static const std::string path = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "glimmora_keypoint_bench";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "720_1280_2.txt";
    std::ofstream out(file);
    for (int n = 0; n < kLines; ++n)
      out << 100 + n % 200 << ' ' << 200 + n % 100 << ' ' << 500 + n % 150 << ' ' << 210 << ' ' << 90 << ' '
          << 900 - n % 80 << ' ' << 520 << ' ' << 880 + n % 60 << '\n';
    return file.string();
  }();
  return path;
}

void BM_KeypointParse_VideoService(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  runtime::Runtime& rt = bench::Composed(owned);
  const std::string& file = KeypointFile();
  for (auto _ : state) {
    VideoKeypointReading reading;
    ParseKeypointFile(rt, reading, file, std::nullopt, {});
    rt.Get<KeypointParses>().Wait();
    rt.Get<corelib::IServicesSystem>().DeliverAnswers();
    if (reading.squareframes.size() != kLines) state.SkipWithError("frames missing");
    benchmark::DoNotOptimize(reading.squareframes.data());
  }
}
BENCHMARK(BM_KeypointParse_VideoService)->Unit(benchmark::kMillisecond);

struct PlainFrame {
  std::array<float, 8> corners;
  std::vector<std::array<float, 2>> points, coordinates;
};

void BM_KeypointParse_PlainLoop(benchmark::State& state) {
  const std::string& file = KeypointFile();
  for (auto _ : state) {
    std::vector<PlainFrame> frames;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
      PlainFrame frame;
      const char* at = line.c_str();
      for (float& value : frame.corners) {
        char* end = nullptr;
        value = std::strtof(at, &end);
        at = end;
      }
      float c[8];
      for (int k = 0; k < 4; ++k) {
        c[2 * k] = frame.corners[2 * k] / 720.0f * 2.0f - 1.0f;
        c[2 * k + 1] = 1.0f - frame.corners[2 * k + 1] / 1280.0f * 2.0f;
      }
      frame.points.reserve(121);
      frame.coordinates.reserve(121);
      for (int i = 0; i <= 10; ++i) {
        const float v = static_cast<float>(i) / 10.0f;
        const float ax = c[0] + v * (c[4] - c[0]), ay = c[1] + v * (c[5] - c[1]);
        const float bx = c[2] + v * (c[6] - c[2]), by = c[3] + v * (c[7] - c[3]);
        for (int j = 0; j <= 10; ++j) {
          const float u = static_cast<float>(j) / 10.0f;
          frame.points.push_back({ax + u * (bx - ax), ay + u * (by - ay)});
          frame.coordinates.push_back({u, v});
        }
      }
      frames.push_back(std::move(frame));
    }
    if (frames.size() != kLines) state.SkipWithError("frames missing");
    benchmark::DoNotOptimize(frames.data());
  }
}
BENCHMARK(BM_KeypointParse_PlainLoop)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::templates::keypoints
