// The bind baker's inverse-skin data of the skirt proxy (examples/avatar/test/physicsdoc/girl-1126,
// tools/authoring/physicsdoc_model.py: three rings of eight vertices) and its eight join joints: the
// neighbour choice over the triangles, then the nearest vertex of every joint whose name has the
// prefix, as InitBoneAndVertexBind computes them, beside a plain C++ loop over the same arrays doing
// the same. The ratio of the two is the figure. The whole member (a physics step without gravity, the
// soft body written into the stream, the baked tables filled, the inverse skinning set up and bound,
// a debug cube on every bound joint) is measured beside them over the baked example model, and two of
// its shares on their own: the physics step and the debug cubes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <filesystem>

#include "avatar/entries/bind_bake.h"
#include "avatar/entries/tavia_output.h"
#include "bench_runtime.h"
#include "platform/corelib/file_system.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/inverse_skin_component.h"
#include "platform/tamrixcore/physic_system.h"
#include "platform/tamrixcore/soft_body_component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "render/nodes/mesh_node.h"
#include "runtime/runtime.h"

namespace glimmora::bench {
namespace {

const std::string kModel = std::string(GLIMMORA_EXAMPLES_DIR) + "/avatar/test/physicsdoc/girl-1126/data/";

struct Proxy {
  std::vector<maths::vector3> positions, normals;
  std::vector<std::uint32_t> indices;
  std::vector<std::string> jointNames;
  std::vector<maths::vector3> jointPositions;
};

std::vector<maths::vector3> Triples(const meshfile::Mesh& mesh, int attribute) {
  std::vector<maths::vector3> out;
  const meshfile::Stream* s = mesh.Find(attribute);
  if (!s) return out;
  for (std::size_t i = 0; i + 2 < s->data.size(); i += static_cast<std::size_t>(s->components))
    out.emplace_back(s->data[i], s->data[i + 1], s->data[i + 2]);
  return out;
}

// The proxy's arrays and the skeleton's joints in world metres (the inverse bind's translation over
// its scale).
const Proxy& SkirtProxy() {
  static const Proxy proxy = [] {
    Proxy p;
    std::string error;
    const auto mesh = meshfile::ReadMeshFile(kModel + "lowpoly_tie_001.mesh", error);
    const auto skeleton = meshfile::ReadSkeletonFile(kModel + "girl.skeleton", error);
    if (!mesh || !skeleton) return p;
    p.positions = Triples(*mesh, meshfile::kPosition);
    p.normals = Triples(*mesh, meshfile::kNormal);
    p.indices = mesh->indices;
    for (const meshfile::Joint& joint : skeleton->joints) {
      p.jointNames.push_back(joint.name);
      const maths::Matrix44 bind = glm::inverse(joint.inverseBind);
      p.jointPositions.emplace_back(bind[3]);
    }
    return p;
  }();
  return proxy;
}

bool BeginsWith(const std::string& name, const char* prefix) {
  return name.compare(0, 4, prefix) == 0;
}

void Baker(benchmark::State& state) {
  const Proxy& p = SkirtProxy();
  if (p.positions.empty()) {
    state.SkipWithError("the example skirt proxy cannot be read");
    return;
  }
  for (auto _ : state) {
    avatar::entries::NeighbourChoice choice =
        avatar::entries::ChooseNeighbours(p.positions, p.normals, p.indices);
    benchmark::DoNotOptimize(choice);
    int bound = 0;
    for (std::size_t j = 0; j < p.jointNames.size(); ++j) {
      if (!BeginsWith(p.jointNames[j], "join")) continue;
      const auto nearest = avatar::entries::FindNearestVertex(p.positions, p.jointPositions[j]);
      if (nearest) bound += nearest->index;
    }
    benchmark::DoNotOptimize(bound);
  }
}
BENCHMARK(Baker);

// The same rule on the same arrays, written out.
void PlainLoop(benchmark::State& state) {
  const Proxy& p = SkirtProxy();
  const std::size_t n = p.positions.size();
  for (auto _ : state) {
    std::vector<maths::vector3> tangents(n, maths::vector3(0, 0, 1));
    std::vector<int> neighbours(n);
    std::vector<double> deviations(n, 0.0);
    std::vector<char> chosen(n, 0);
    for (std::size_t v = 0; v < n; ++v) neighbours[v] = static_cast<int>(v);
    for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
      const std::uint32_t tri[3] = {p.indices[t], p.indices[t + 1], p.indices[t + 2]};
      const std::uint32_t pairs[3][2] = {{tri[0], tri[1]}, {tri[1], tri[2]}, {tri[2], tri[1]}};
      for (const auto& pair : pairs) {
        const std::uint32_t v = pair[0], m = pair[1];
        const maths::vector3 e = p.positions[m] - p.positions[v];
        const maths::vector3 z = glm::cross(p.normals[v], e);
        const double length = glm::length(z);
        const double s = std::fmin(1.0, length / (glm::length(e) * glm::length(p.normals[v])));
        const double d = std::fabs(std::asin(s) - 3.1415926 / 2.0);
        if (chosen[v] && !(d < deviations[v])) continue;
        chosen[v] = 1;
        neighbours[v] = static_cast<int>(m);
        tangents[v] = z / static_cast<float>(length);
        deviations[v] = d;
      }
    }
    benchmark::DoNotOptimize(tangents.data());
    benchmark::DoNotOptimize(neighbours.data());
    int bound = 0;
    for (std::size_t j = 0; j < p.jointNames.size(); ++j) {
      if (p.jointNames[j].compare(0, 4, "join") != 0) continue;
      float best = 1000.0f;
      int index = -1;
      for (std::size_t v = 0; v < n; ++v) {
        const float distance = glm::distance(p.positions[v], p.jointPositions[j]);
        if (distance < best) {
          best = distance;
          index = static_cast<int>(v);
        }
      }
      bound += index;
    }
    benchmark::DoNotOptimize(bound);
  }
}
BENCHMARK(PlainLoop);

// The tool initialised over the baked example model in a composed runtime of its own; the two files
// go to a temporary folder, removed with it.
class BakedExample {
 public:
  BakedExample()
      : rt_(Composed(owned_)), out_(std::filesystem::temp_directory_path() / "glimmora_bind_bake_bench") {
    render::SetDefaultSceneName("glimmoraScene");
    rt_.Get<corelib::IFileSystem>().SetRoot("test:", std::string(GLIMMORA_EXAMPLES_DIR) + "/avatar/test/");
    std::filesystem::create_directories(out_);
    entry_ = std::make_unique<avatar::entries::tavia_output>(
        rt_,
        avatar::entries::TaviaOutputSettings{(out_ / "hair.json").string(), (out_ / "skirt.json").string()});
    entry_->SetAgent(value::Value(entry_->Object()));
    entry_->Initialize();
  }
  ~BakedExample() {
    entry_.reset();
    std::filesystem::remove_all(out_);
  }
  avatar::entries::tavia_output& entry() { return *entry_; }
  const avatar::entries::BakedProxy& skirt() const { return entry_->proxies[1]; }
  // The joints the skirt binds, in index order.
  std::vector<tamrixcore::NodePtr> SkirtJoints() const {
    std::vector<tamrixcore::NodePtr> joints;
    for (const auto& [vertex, joint] : skirt().inverseSkin->GetPairs()) joints.push_back(joint);
    return joints;
  }

 private:
  runtime::OwnedRuntime owned_;
  runtime::Runtime& rt_;
  std::filesystem::path out_;
  std::unique_ptr<avatar::entries::tavia_output> entry_;
};

void Member(benchmark::State& state) {
  BakedExample example;
  avatar::entries::tavia_output& entry = example.entry();
  const avatar::entries::BakedProxy& skirt = example.skirt();
  if (!skirt.baked()) {
    state.SkipWithError("the example skirt proxy is not baked");
    return;
  }
  for (auto _ : state) {
    const value::TablePtr bind = value::Table::Make(), znormal = value::Table::Make(),
                          adjinfo = value::Table::Make();
    entry.InitBoneAndVertexBind(*skirt.inverseSkin, *skirt.stream, *skirt.softBody, *skirt.proxy, "join",
                                *bind, *znormal, *adjinfo);
    benchmark::DoNotOptimize(bind->length());
  }
}
BENCHMARK(Member)->Iterations(200);

// Two shares of the member on their own, so that what it costs beyond the plain loop can be told
// apart: the physics step it takes without gravity (the same world, the hair and the skirt in it)...
void MemberPhysicsStep(benchmark::State& state) {
  BakedExample example;
  if (!example.skirt().baked()) {
    state.SkipWithError("the example skirt proxy is not baked");
    return;
  }
  tamrixcore::IPhysicSystem physics(render::GetDefaultScene());
  for (auto _ : state) {
    physics.SetGravity(maths::vector3(0.0f));
    benchmark::DoNotOptimize(physics.Update(0.01, 10, 1.0 / 60.0));
    physics.SetGravity(maths::vector3(0.0f, -10.0f, 0.0f));
  }
}
BENCHMARK(MemberPhysicsStep)->Iterations(200);

// ... and the debug cubes of the skirt's bound joints.
void MemberDebugCubes(benchmark::State& state) {
  BakedExample example;
  const std::vector<tamrixcore::NodePtr> joints = example.SkirtJoints();
  if (joints.empty()) {
    state.SkipWithError("the example skirt binds no joint");
    return;
  }
  for (auto _ : state)
    for (const tamrixcore::NodePtr& joint : joints) example.entry().AttachDebugRender(joint);
}
BENCHMARK(MemberDebugCubes)->Iterations(200);

}  // namespace
}  // namespace glimmora::bench
