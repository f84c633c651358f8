// A scene frame on the null device against a plain C++ walk over the same tree doing the same
// arithmetic. Each frame turns every node a little (so every world matrix is new), then runs the
// scene's steps as the script layer's frame does (the lists of script and blueprint components, the
// start step, which starts what is new, the update, late update and pre-render steps) and draws:
// the world matrices composed down the tree, each render tested against the camera's view (its box
// moved into the world and its corners projected) and handed to the device. The plain walk keeps
// the nodes in one array in tree order and does the turning, the composition and the view test
// itself. Both report the time per node.
#include <benchmark/benchmark.h>

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "bench_runtime.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

constexpr int kFanOut = 4;  // node i lies under node (i - 1) / 4; the first lies under the root
constexpr double kFrameTime = 1.0 / 60.0;

maths::vector3 PlaceOf(int i) {
  return {0.01f * static_cast<float>(i % 7) - 0.03f, 0.01f * static_cast<float>(i % 5) - 0.02f, -0.001f};
}

maths::Quaternion TurnOf(int i, int frame) {
  return glm::angleAxis(0.001f * static_cast<float>(frame + i), maths::vector3(0, 0, 1));
}

void SetUpCounters(benchmark::State& state, int nodes) {
  state.counters["ns_per_node"] =
      benchmark::Counter(static_cast<double>(nodes) * 1e-9,
                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// --- The scene ---

struct BenchScene {
  ScenePtr scene;
  std::vector<std::shared_ptr<TransformComponent>> transforms;
};

BenchScene MakeScene(Engine& engine, int count) {
  BenchScene out;
  out.scene = engine.GetSceneManager().CreateScene("bench");
  NodePtr eye = out.scene->CreateNode(CT_NODE);
  eye->CreateComponent(CT_TRANSFORM);
  auto camera = std::static_pointer_cast<CameraComponent>(eye->CreateComponent(CT_CAMERA));
  camera->CreatePerspectiveProjection(0.1f, 100.0f);
  camera->SetPosition({0, 0, 5});
  camera->Activate();
  std::vector<NodePtr> nodes;
  for (int i = 0; i < count; ++i) {
    NodePtr node = out.scene->CreateNode(CT_NODE);
    if (i > 0) nodes[(i - 1) / kFanOut]->AttachNode(node);
    auto transform = std::static_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM));
    transform->SetLocalPosition(PlaceOf(i));
    transform->SetLocalScale({0.9f, 0.9f, 0.9f});
    auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
    render->PushMetadata(
        std::make_shared<PathMetadata>("comm:documents/material/imageblit_forward.material"));
    render->PushMetadata(RenderObjectMeshMetadata::Quad());
    render->CreateResource();
    nodes.push_back(node);
    out.transforms.push_back(transform);
  }
  return out;
}

void BM_SceneFrameNullDevice(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::EngineStandIn(rt);
  auto& engine = rt->Get<Engine>();
  engine.GetFramework().SetResolution({1280, 720});
  const int count = static_cast<int>(state.range(0));
  BenchScene bench = MakeScene(engine, count);
  Scene& scene = *bench.scene;
  scene.OnStart();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < count; ++i) bench.transforms[i]->SetLocalRotation(TurnOf(i, frame));
    benchmark::DoNotOptimize(scene.GetActivedScriptComponents());
    benchmark::DoNotOptimize(scene.GetActivedBlueprintComponents());
    scene.OnStart();
    scene.OnUpdate(kFrameTime);
    scene.OnLateUpdate(kFrameTime);
    scene.OnPreRender(kFrameTime);
    engine.GetFramework().Draw();
    scene.OnAfterRender(kFrameTime);
  }
  SetUpCounters(state, count);
}
BENCHMARK(BM_SceneFrameNullDevice)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// --- The plain walk ---

struct PlainNode {
  int parent = -1;
  bool active = true, shown = true;
  std::uint64_t layer = 1;
  maths::vector3 position{0.0f}, scale{1.0f};
  maths::Quaternion rotation{1, 0, 0, 0};
  maths::Matrix44 world{1.0f};
};

bool PlainVisible(const BoundingBox& box, const maths::Matrix44& vp) {
  maths::vector4 corners[8];
  for (int i = 0; i < 8; ++i) {
    const maths::vector3 c{(i & 1) ? box.max.x : box.min.x, (i & 2) ? box.max.y : box.min.y,
                           (i & 4) ? box.max.z : box.min.z};
    corners[i] = vp * maths::vector4(c, 1.0f);
  }
  for (int axis = 0; axis < 3; ++axis)
    for (float side : {-1.0f, 1.0f}) {
      bool allOutside = true;
      for (const auto& c : corners)
        if (side * c[axis] <= c.w) {
          allOutside = false;
          break;
        }
      if (allOutside) return false;
    }
  return true;
}

maths::Matrix44 PlainViewProj() {
  const maths::Matrix44 eye = glm::translate(maths::Matrix44(1.0f), maths::vector3(0, 0, 5));
  return glm::perspective(glm::radians(60.0f), 1280.0f / 720.0f, 0.1f, 100.0f) * glm::inverse(eye);
}

void BM_SceneFramePlainWalk(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  std::vector<PlainNode> nodes(count);
  for (int i = 0; i < count; ++i) {
    nodes[i].parent = i > 0 ? (i - 1) / kFanOut : -1;
    nodes[i].position = PlaceOf(i);
    nodes[i].scale = {0.9f, 0.9f, 0.9f};
  }
  BoundingBox quad;
  quad.Add({-1, -1, 0});
  quad.Add({1, 1, 0});
  int frame = 0;
  float drawn = 0.0f;
  for (auto _ : state) {
    ++frame;
    for (int i = 0; i < count; ++i) nodes[i].rotation = glm::normalize(TurnOf(i, frame));
    const maths::Matrix44 vp = PlainViewProj();
    for (PlainNode& n : nodes) {
      maths::Matrix44 local = glm::translate(maths::Matrix44(1.0f), n.position);
      local *= glm::mat4_cast(n.rotation);
      local = glm::scale(local, n.scale);
      n.world = (n.parent >= 0 ? nodes[n.parent].world : maths::Matrix44(1.0f)) * local;
    }
    for (const PlainNode& n : nodes) {
      if (!n.active || !n.shown || (n.layer & 1) == 0) continue;
      if (PlainVisible(quad.Transformed(n.world), vp)) drawn += n.world[3][0];
    }
    benchmark::DoNotOptimize(drawn);
  }
  SetUpCounters(state, count);
}
BENCHMARK(BM_SceneFramePlainWalk)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glimmora::tamrixcore
