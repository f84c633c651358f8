// UpdateExpression of ten avatar mesh nodes with 50 blend-shape targets each (the weights looked up
// by name in the expression record, handed to the blend-shape components, the meshes deformed)
// beside a plain C++ loop doing the same look-ups in the same record and the same blends of
// positions and normals on arrays. The goal is within 1.2x.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "avatar/emoji/emoji_data.h"
#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/install.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "platform/meshfile/mesh_file.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;

constexpr int kNodes = 10;
constexpr int kTargets = 50;
constexpr int kGrid = 16;  // a grid of 16 x 16 vertices a mesh

// A flat grid, each target moving every vertex by an offset of its own.
meshfile::Mesh Grid(float dz) {
  meshfile::Mesh mesh;
  meshfile::Stream positions{meshfile::kPosition, 3, {}}, normals{meshfile::kNormal, 3, {}};
  for (int y = 0; y < kGrid; ++y)
    for (int x = 0; x < kGrid; ++x) {
      positions.data.insert(positions.data.end(), {x * 0.01f, y * 0.01f, dz * static_cast<float>(x + y)});
      normals.data.insert(normals.data.end(), {0.0f, dz, 1.0f});
    }
  mesh.streams = {positions, normals};
  for (int y = 0; y + 1 < kGrid; ++y)
    for (int x = 0; x + 1 < kGrid; ++x) {
      const auto i = static_cast<std::uint32_t>(y * kGrid + x);
      mesh.indices.insert(mesh.indices.end(), {i, i + 1, i + kGrid, i + kGrid, i + 1, i + kGrid + 1});
    }
  return mesh;
}

std::string TargetName(int t) {
  return "shape" + std::to_string(t);
}

struct Files {
  Files() : folder(fs::temp_directory_path() / ("glimmora_avatar_mesh_bench_" + std::to_string(::getpid()))) {
    fs::create_directories(folder / "shapes");
    std::string error;
    meshfile::WriteFileBytes((folder / "base.mesh").string(), meshfile::EncodeMesh(Grid(0.0f)), error);
    for (int t = 0; t < kTargets; ++t)
      meshfile::WriteFileBytes((folder / "shapes" / (TargetName(t) + ".mesh")).string(),
                               meshfile::EncodeMesh(Grid(0.001f * static_cast<float>(t + 1))), error);
  }
  ~Files() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
};

// The record: every target named, weights that change per frame.
value::Value Record(int frame) {
  emoji::EmojiData data;
  for (int t = 0; t < kTargets; ++t)
    data.weights_dict[TargetName(t)] = static_cast<float>((t * 7 + frame) % 10) / 10.0f;
  return EmojiValue(data);
}

std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (int t = 0; t < kTargets; ++t) names.push_back(TargetName(t));
  return names;
}

void BM_AvatarMeshNodesUpdateExpression(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  owned->Install(kLibrary);
  Files files;
  std::vector<MeshNodePtr> nodes;
  for (int n = 0; n < kNodes; ++n) {
    auto node = std::make_shared<MeshNode>();
    node->SetKeepSource(true);
    node->SetMeshPath((files.folder / "base.mesh").string(), tamrixcore::MU_DYNAMIC);
    node->SetMaterialPath("comm:documents/material/flatcolor.material");
    node->CreateResource();
    node->AttachBlendshape((files.folder / "shapes").string() + "/", Names());
    nodes.push_back(std::move(node));
  }
  const value::Value records[2] = {Record(0), Record(1)};
  int frame = 0;
  for (auto _ : state) {
    const value::Value& record = records[frame++ & 1];
    for (const MeshNodePtr& node : nodes) node->UpdateExpression(record);
    benchmark::DoNotOptimize(nodes.back()->GetVertexStream().get());
  }
}
BENCHMARK(BM_AvatarMeshNodesUpdateExpression);

// The same per node: each name looked up in the record, the weights, then base + sum of weight *
// (target - base) over positions and normals into the node's arrays.
void BM_PlainLoopUpdateExpression(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  const meshfile::Mesh base = Grid(0.0f);
  std::vector<meshfile::Mesh> targets;
  for (int t = 0; t < kTargets; ++t) targets.push_back(Grid(0.001f * static_cast<float>(t + 1)));
  const std::vector<std::string> names = Names();
  struct Node {
    std::vector<double> weights;
    std::vector<float> positions, normals;
  };
  std::vector<Node> nodes(kNodes);
  const value::Value records[2] = {Record(0), Record(1)};
  int frame = 0;
  const auto blend = [&](const Node& node, int attribute, std::vector<float>& out) {
    const std::vector<float>& original = base.Find(attribute)->data;
    out = original;
    for (int t = 0; t < kTargets; ++t) {
      const auto w = static_cast<float>(node.weights[static_cast<std::size_t>(t)]);
      if (w == 0.0f) continue;
      const std::vector<float>& target = targets[static_cast<std::size_t>(t)].Find(attribute)->data;
      for (std::size_t i = 0; i < out.size(); ++i) out[i] += w * (target[i] - original[i]);
    }
  };
  for (auto _ : state) {
    const value::TablePtr weights = records[frame++ & 1].asTable()->rawget("weights_dict").asTable();
    for (Node& node : nodes) {
      node.weights.assign(names.size(), 0.0);
      for (std::size_t i = 0; i < names.size(); ++i)
        node.weights[i] = weights->rawget(names[i]).asNumber().value_or(0.0);
      blend(node, meshfile::kPosition, node.positions);
      blend(node, meshfile::kNormal, node.normals);
    }
    benchmark::DoNotOptimize(nodes.back().positions.data());
  }
}
BENCHMARK(BM_PlainLoopUpdateExpression);

}  // namespace
}  // namespace glimmora::avatar::halvine3d
