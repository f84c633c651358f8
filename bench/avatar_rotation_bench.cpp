// One frame of an avatar's eyes and head: two EyeRotate behaviours (two eyes each, the tracker's gaze
// bounded, turned into a rotation, filtered and applied on the start rotations) and one
// HeadBlendBehavior over a five-bone chain (targets and blends of the tracker's head rotation).
// Beside it, a plain C++ loop doing the same quaternion maths and filter steps on arrays. The goal is
// within 1.5x of the plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "behaviors/tracking/eye_rotate_behavior.h"
#include "behaviors/tracking/head_rotation.h"
#include "bench_runtime.h"
#include "core/filters/one_euro_filter.h"
#include "maths/rotations.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::tracking {
namespace {

using maths::Quaternion;
using maths::vector3;

constexpr int kBones = 5;
constexpr double kFrame = 1.0 / 30.0;
const vector3 kGaze(0.2f, 0.5f, 0.9f);
const Quaternion kHead = glm::angleAxis(0.3f, glm::normalize(vector3(0.2f, 1.0f, 0.1f)));
const float kWeights[kBones] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f};

std::string WriteFile(const std::string& name, const std::string& text) {
  const std::string path = "/tmp/glimmora_avatar_rotation_bench_" + name;
  std::ofstream(path) << text;
  return path;
}

struct Avatar {
  Avatar() {
    runtime::Current().Get<corelib::ITimerSystem>().SetClock([this] { return now; });
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("avatar bench");
    tamrixcore::NodePtr root = scene->GetRootNode();
    tamrixcore::NodePtr trackerNode = Child(root, "tracker");
    tracker = std::dynamic_pointer_cast<face::tolmi::TrackingComponent>(
        trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    face::tolmi::TrackingEstimate estimate;
    estimate.lookat = kGaze;
    estimate.rotation = kHead;
    tracker->SetScript([estimate] { return std::optional(estimate); });
    scene->OnUpdate(kFrame);  // the tracker takes the face and keeps it while no scene update passes
    std::string bones = "{\"nodes\": [";
    std::string weights = "\"weight\": [";
    tamrixcore::NodePtr parent = Child(root, "rig");
    for (int b = 0; b < kBones; ++b) {
      const std::string name = "bone" + std::to_string(b);
      parent = Child(parent, name);
      Transform(parent);
      bones += std::string(b ? ", " : "") + "\"" + name + "\"";
      weights += std::string(b ? ", " : "") + std::to_string(kWeights[b]);
    }
    const std::string headConfig = WriteFile("head.json", bones + "], " + weights + "]}");
    const std::string eyeConfig = WriteFile("eyes.json", R"({"nodes": ["eyeL", "eyeR"]})");
    for (int a = 0; a < 2; ++a) {
      tamrixcore::NodePtr face = Child(root, "face" + std::to_string(a));
      Transform(Child(face, "eyeL"));
      Transform(Child(face, "eyeR"));
      auto eye = EyeRotate::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
      eye->rawset("Node", value::Value(face));
      eye->Tracking = tracker;
      eye->SetNodesConfig(eyeConfig);
      eye->Awake();
      eye->Start();
      eyes.push_back(eye);
    }
    head = HeadBlendBehavior::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    head->rawset("Node", value::Value(root));
    head->Tracking = tracker;
    head->Track_Ani_Rate = 0.3;
    head->SetHeadConfig(headConfig);
    head->Awake();
    head->Start();
  }
  ~Avatar() {
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
    runtime::Current().Get<corelib::ITimerSystem>().SetClock({});
  }
  tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  static void Transform(const tamrixcore::NodePtr& node) { node->CreateComponent(tamrixcore::CT_TRANSFORM); }
  void Frame() {
    now += kFrame;
    for (const auto& eye : eyes) eye->LateUpdate(kFrame);
    head->Update(kFrame);
  }

  double now = 0.0;
  tamrixcore::ScenePtr scene;
  std::shared_ptr<face::tolmi::TrackingComponent> tracker;
  std::vector<std::shared_ptr<EyeRotate>> eyes;
  std::shared_ptr<HeadBlendBehavior> head;
};

void BM_AvatarEyesAndHeadFrame(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  Avatar a;
  if (a.eyes[0]->Eyes().size() != 2 || a.head->Bones().size() != kBones) state.SkipWithError("not set up");
  for (auto _ : state) a.Frame();
  benchmark::DoNotOptimize(a.eyes[1]->Eyes()[1].transform->GetLocalRotation());
}
BENCHMARK(BM_AvatarEyesAndHeadFrame);

// The same frame's quaternion maths on arrays.
struct Plain {
  struct Eyes {
    std::array<Quaternion, 2> start{Quaternion(1.0f, 0.0f, 0.0f, 0.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f)};
    std::array<Quaternion, 2> local{};
    core::OneEuroFilterQuat filter{0.0, Quaternion(1.0f, 0.0f, 0.0f, 0.0f), {2.0, 0.0, 1.0}};
  };
  std::array<Eyes, 2> eyes{};
  std::array<Quaternion, kBones> initial{}, local{}, target{}, blend{};
  double t = 0.0;
  Plain() {
    initial.fill(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    local = initial;
  }
  void Frame() {
    t += kFrame;
    for (Eyes& e : eyes) {
      vector3 g = kGaze;
      g.y = std::clamp(g.y, -0.268f, 0.268f);
      const Quaternion q = e.filter.filter(t, maths::AxisToAxis(vector3(0.0f, 0.0f, 1.0f), g));
      if (g.z >= 0.259f)
        for (int k = 0; k < 2; ++k) e.local[k] = e.start[k] * q;
    }
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    for (int b = 0; b < kBones; ++b) target[b] = initial[b] * maths::Slerp(identity, kHead, kWeights[b]);
    for (int b = 0; b < kBones; ++b) blend[b] = maths::Slerp(target[b], local[b], 0.3f);
    local = blend;
  }
};

void BM_PlainEyesAndHeadMaths(benchmark::State& state) {
  Plain plain;
  for (auto _ : state) {
    plain.Frame();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(plain.local[0]);
}
BENCHMARK(BM_PlainEyesAndHeadMaths);

}  // namespace
}  // namespace glimmora::behaviors::tracking
