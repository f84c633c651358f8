// The model tool's OBJ writer on a 100,000-vertex mesh (with 200,000 triangles) beside a plain
// fprintf of the same lines with "%.14g" into the same file. Run both in one go and compare:
//   build/ci/bench/glimmora_model_export_bench --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "editor/modeltool/obj_file.h"
#include "maths/maths.h"

namespace glimmora::bench {
namespace {

constexpr std::size_t kVertices = 100'000;
constexpr std::size_t kTriangles = 200'000;

struct Geometry {
  std::vector<maths::vector3> positions;
  std::optional<std::vector<std::uint32_t>> indices;
};

const Geometry& Mesh() {
  // Built once, on the first call, which both benchmarks make before their timed loops. The fixed
  // seed gives both writers the same geometry within a run.
  static const Geometry mesh = [] {
    Geometry g;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-2.0f, 2.0f);
    // Both bounds are inclusive, so the upper one is kVertices - 1 to keep every index valid.
    std::uniform_int_distribution<std::uint32_t> vertex(0, kVertices - 1);
    for (std::size_t v = 0; v < kVertices; ++v)
      g.positions.emplace_back(coordinate(random), coordinate(random), coordinate(random));
    g.indices.emplace();
    for (std::size_t i = 0; i < 3 * kTriangles; ++i) g.indices->push_back(vertex(random));
    return g;
  }();
  return mesh;
}

std::string OutPath() {
  // The process id keeps simultaneous runs from writing to one another's file. Both benchmarks use
  // the same path, and each removes the file after its loop.
  return (std::filesystem::temp_directory_path() /
          ("glimmora_model_export_bench_" + std::to_string(::getpid()) + ".obj"))
      .string();
}

void BM_ObjWriter(benchmark::State& state) {
  const Geometry& mesh = Mesh();
  const std::string path = OutPath();
  for (auto _ : state)
    benchmark::DoNotOptimize(editor::modeltool::SaveObj(path, mesh.positions, mesh.indices));
  std::filesystem::remove(path);
}
BENCHMARK(BM_ObjWriter)->Unit(benchmark::kMillisecond);

void BM_PlainFprintf(benchmark::State& state) {
  const Geometry& mesh = Mesh();
  const std::string path = OutPath();
  for (auto _ : state) {
    // Mode "w" empties the file, so every iteration writes the full mesh from the start and the
    // file does not grow.
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
      state.SkipWithError("cannot open the output");
      return;
    }
    for (const maths::vector3& p : mesh.positions)
      std::fprintf(file, "v %.14g %.14g %.14g\n", static_cast<double>(p.x), static_cast<double>(p.y),
                   static_cast<double>(p.z));
    const std::vector<std::uint32_t>& indices = *mesh.indices;
    // OBJ counts vertices from 1, so indices 0, 1, 2 are written as "f 1 2 3". Testing i + 2 skips
    // an incomplete last triangle and also holds for an empty list.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
      std::fprintf(file, "f %u %u %u\n", indices[i] + 1, indices[i + 1] + 1, indices[i + 2] + 1);
    // Closing inside the loop counts the flush of buffered output in the measured time.
    std::fclose(file);
  }
  std::filesystem::remove(path);
}
BENCHMARK(BM_PlainFprintf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glimmora::bench
