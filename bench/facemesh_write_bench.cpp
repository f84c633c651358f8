// The face-mesh model's per-frame mesh write for the tracker's 1040-vertex mesh (scaled positions
// into the stream, one refresh range) beside a plain C++ loop writing the same scaled values into a
// buffer of the same layout. Both report the time per frame; the ratio is the write's overhead.
#include <benchmark/benchmark.h>

#include <vector>

#include "avatar/heads/facemesh/facetracking.h"
#include "detection/face_mesh/bilinear_tracking.h"
#include "detection/face_mesh/face_mesh.h"
#include "platform/tamrixcore/vertex_stream.h"

namespace glimmora::avatar::heads {
namespace {

constexpr float kScale = 1.07f;

std::vector<float> TrackedVertices() {
  return detection::BilinearTracking().GetTrackingVertices();
}

void BM_FaceMeshWrite(benchmark::State& state) {
  const std::vector<float> tracked = TrackedVertices();
  tamrixcore::VertexStream stream;
  stream.SetVertexType(tamrixcore::ATTRIBUTE_POSITION, tamrixcore::DT_FLOAT, tamrixcore::DT_FLOAT, 3);
  stream.SetAttributeData(tamrixcore::ATTRIBUTE_POSITION, tracked);
  for (auto _ : state) {
    benchmark::DoNotOptimize(WriteTrackedVertices(stream, tracked, kScale));
    stream.TakeDirtyRange();
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(detection::kFaceMeshVertexCount);
}
BENCHMARK(BM_FaceMeshWrite);

void BM_FaceMeshWritePlainLoop(benchmark::State& state) {
  const std::vector<float> tracked = TrackedVertices();
  std::vector<float> buffer(tracked.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < tracked.size(); ++i) buffer[i] = tracked[i] * kScale;
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
  state.counters["vertices"] = static_cast<double>(detection::kFaceMeshVertexCount);
}
BENCHMARK(BM_FaceMeshWritePlainLoop);

}  // namespace
}  // namespace glimmora::avatar::heads
