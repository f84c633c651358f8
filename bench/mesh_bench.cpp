// Mesh files and skinning: decoding a mesh of 10,000 vertices with its verification, and skinning
// them with four joints a vertex by matrices and by dual quaternions, side by side.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/mesh_deformation.h"

namespace {

using namespace glimmora;

constexpr std::size_t kVertices = 10000;
constexpr int kJoints = 60;

meshfile::Mesh SkinnedGrid() {
  meshfile::Mesh mesh;
  std::vector<float> positions, normals;
  for (std::size_t v = 0; v < kVertices; ++v) {
    // A 100 x 100 grid with 0.01 spacing in the plane z = 0: vertex 250 lies at (0.5, 0.02).
    positions.insert(positions.end(),
                     {static_cast<float>(v % 100) * 0.01f, static_cast<float>(v / 100) * 0.01f, 0});
    normals.insert(normals.end(), {0, 0, 1});
    for (int k = 0; k < meshfile::kInfluences; ++k) {
      // Steps of 7 give a vertex four different joints, wrapping at 60: vertex 58 takes 58, 5, 12
      // and 19. The equal weights of 0.25 add up to 1.
      mesh.skin.indices.push_back(
          static_cast<std::uint16_t>((v + static_cast<std::size_t>(k) * 7) % kJoints));
      mesh.skin.weights.push_back(0.25f);
    }
  }
  mesh.streams = {{meshfile::kPosition, 3, positions}, {meshfile::kNormal, 3, normals}};
  for (int j = 0; j < kJoints; ++j) mesh.skin.joints.push_back("joint" + std::to_string(j));
  // Taken after the streams are set, since the box is computed from the positions.
  mesh.bindBox = mesh.PositionBox();
  return mesh;
}

std::vector<maths::Matrix44> Pose() {
  std::vector<maths::Matrix44> joints;
  // Each joint turns about z first and then shifts along x; joint 0 is the identity and joint 59
  // turns 1.18 radians and shifts 0.59. Without scaling, dual quaternions can represent every
  // joint too.
  for (int j = 0; j < kJoints; ++j)
    joints.push_back(glm::translate(maths::Matrix44(1.0f), {0.01f * j, 0, 0}) *
                     glm::mat4_cast(glm::angleAxis(0.02f * static_cast<float>(j), maths::vector3(0, 0, 1))));
  return joints;
}

void BM_DecodeMesh(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = meshfile::EncodeMesh(SkinnedGrid());
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(meshfile::DecodeMesh(bytes, error));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeMesh)->Unit(benchmark::kMicrosecond);

// Taking the function as a template argument gives both methods the same loop.
template <auto Skin>
void BM_Skin(benchmark::State& state) {
  const meshfile::Mesh mesh = SkinnedGrid();
  const std::vector<maths::Matrix44> joints = Pose();
  for (auto _ : state) {
    // Skinning overwrites its input, so each iteration starts from fresh copies, whose cost is
    // timed for both methods. The indices rely on SkinnedGrid's stream order, positions before
    // normals.
    std::vector<float> positions = mesh.streams[0].data, normals = mesh.streams[1].data;
    Skin(mesh.skin, joints, positions, &normals);
    benchmark::DoNotOptimize(positions.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kVertices));
}
BENCHMARK(BM_Skin<&tamrixcore::SkinWithMatrices>)->Name("BM_SkinWithMatrices")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Skin<&tamrixcore::SkinWithDualQuaternions>)
    ->Name("BM_SkinWithDualQuaternions")
    ->Unit(benchmark::kMicrosecond);

}  // namespace
