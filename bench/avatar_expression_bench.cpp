// One FaceExpressionBehavior update (the tracker's weights scaled, through the freezer, the 48 names
// written onto a 52-channel morpher) and one MeshSwitchBehavior update (the tracker's weights read,
// two targets' conditions tested, the delay counted, a shown target's nodes and mouth channel kept)
// beside a plain C++ loop doing the same look-ups and writes on arrays. The goal is within 2x.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "behaviors/facemesh/face_expression_behavior.h"
#include "behaviors/tracking/mesh_switch_behavior.h"
#include "bench_runtime.h"
#include "platform/face/tolmi/blendshape_names.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_manager.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::facemesh {
namespace {

using face::tolmi::kBlendshapeCount;
using face::tolmi::kBlendshapeNames;

// The avatar's morpher gets one target for each of the first 52 entries of kBlendshapeNames, so
// that table must hold at least this many names.
constexpr std::size_t kChannels = 52;

// A repeatable weight for slot i, in steps of 0.01 from 0 to 0.99. As 37 and 100 share no factor,
// slots below 100 all differ: slot 24 gives 888 % 100 = 88, so 0.88, and slot 8 gives 296 % 100 =
// 96, so 0.96. Both sides of the comparison read their weights from here, which keeps the inputs
// equal.
float TrackedWeight(std::size_t i) {
  return static_cast<float>((i * 37) % 100) / 100.0f;
}

// Builds the tracked face and the mesh switch and brings them to a steady state, so that a timed
// Frame does no set-up. The runtime must be composed before this object is made and must outlive
// it, because the constructor and the destructor both fetch the engine through runtime::Current().
struct Avatar {
  Avatar() {
    scene = runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().CreateScene("expression bench");
    tamrixcore::NodePtr root = scene->GetRootNode();
    tamrixcore::NodePtr trackerNode = Child(root, "tracker");
    tracker = std::dynamic_pointer_cast<face::tolmi::TrackingComponent>(
        trackerNode->CreateComponent(face::tolmi::CT_TRACK));
    face::tolmi::TrackingEstimate estimate;
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) estimate.weights[i] = TrackedWeight(i);
    // The lambda holds its own copy of the estimate, so it outlives the constructor's local and
    // gives the same weights at each call.
    tracker->SetScript([estimate] { return std::optional(estimate); });
    scene->OnUpdate(1.0 / 30.0);
    avatar = Child(root, "avatar");
    tamrixcore::NodePtr face = Child(avatar, "face");
    auto blend = std::dynamic_pointer_cast<tamrixcore::BlendShapeComponent>(
        face->CreateComponent(tamrixcore::CT_BLENDSHAPE));
    for (std::size_t c = 0; c < kChannels; ++c)
      blend->AddTarget("docs:t.mesh", "Face_" + std::string(kBlendshapeNames[c]));
    face->CreateComponent(tamrixcore::CT_MORPH);
    expression =
        FaceExpressionBehavior::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    expression->rawset("Node", value::Value(face));
    expression->Tracking = tracker;
    expression->Awake();
    auto scripts =
        std::dynamic_pointer_cast<tamrixcore::ScriptComponent>(face->CreateComponent(tamrixcore::CT_SCRIPT));
    // The "attach" entry of the config below names the node "face" and this same path, so the two
    // must stay equal.
    scripts->AddInstance(kFaceExpressionBehaviorPath, value::Value(expression));
    Child(avatar, "base");
    Child(avatar, "shown");
    auto clip = std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(
        Child(avatar, "clip")->CreateComponent(tamrixcore::CT_ANIMATION));
    clip->AddAnimation("loop", 1000000, 30.0);
    // The first target holds (jawOpen is 0.88 here): after its delay it is shown and the clip plays.
    const std::string path = "/tmp/glimmora_avatar_expression_bench.json";
    // The stream is a temporary that closes at the end of this statement, so the text is complete
    // on disk before SetConfig gets the path. The node names in it match children created above.
    std::ofstream(path) << R"({"base": "base", "attach": {"name": "face", "script": ")"
                        << kFaceExpressionBehaviorPath << R"("}, "animation": {"name": "clip"}, "targets": [
      {"name": ["shown"], "condition": {"jawOpen": [0.5, 1], "eyeBlink_L": [0, 1]}, "freeze": true, "mouthbs": 3},
      {"name": ["base"], "condition": {"mouthSmile_L": [0.9, 1]}, "freeze": false, "mouthbs": -1}]})";
    meshSwitch =
        tracking::MeshSwitchBehavior::Make(glimmora::runtime::Current().Get<glimmora::value::ClassTable>());
    meshSwitch->rawset("Node", value::Value(avatar));
    meshSwitch->SetTracking(tracker);
    meshSwitch->SetConfig(path);
    meshSwitch->SetDelayFrames(0);
    // Untimed frames that let the first target become shown before the benchmark starts; it checks
    // this through Shown().
    for (int f = 0; f < 3; ++f) Frame();
  }
  ~Avatar() { runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene); }
  tamrixcore::NodePtr Child(const tamrixcore::NodePtr& parent, const std::string& name) {
    tamrixcore::NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  // The expression runs before the mesh switch, and the plain Frame keeps the same order.
  void Frame() {
    expression->Update(1.0 / 30.0);
    meshSwitch->Update(1.0 / 30.0);
  }

  tamrixcore::ScenePtr scene;
  tamrixcore::NodePtr avatar;
  std::shared_ptr<face::tolmi::TrackingComponent> tracker;
  std::shared_ptr<FaceExpressionBehavior> expression;
  std::shared_ptr<tracking::MeshSwitchBehavior> meshSwitch;
};

void BM_AvatarExpressionAndSwitchFrame(benchmark::State& state) {
  runtime::OwnedRuntime rt;
  bench::Composed(rt);
  Avatar a;
  // With fewer bound channels or no shown target a frame would do less work than the plain one,
  // and the two times could not be compared.
  if (a.expression->MorpherInfos().size() != kChannels ||
      a.meshSwitch->Shown() != std::optional<std::size_t>(0))
    state.SkipWithError("not set up");
  for (auto _ : state) a.Frame();
  benchmark::DoNotOptimize(a.expression->MorpherInfos()[0].weight);
}
BENCHMARK(BM_AvatarExpressionAndSwitchFrame);

// The same frame on arrays: weights scaled, the freezer's unchanged pass, the bound channels written
// through an index table; the conditions' weights looked up by index and tested, the mouth written.
struct Plain {
  std::array<float, kBlendshapeCount> raw{};
  std::array<double, kBlendshapeCount> factor{}, w{};
  // The channel each weight drives, or -1 for a slot beyond the morpher's 52 channels, which Frame
  // then skips.
  std::array<int, kBlendshapeCount> channelOf{};
  // For each bound channel, recorded keeps the scaled weight as computed, while channels holds it
  // clamped to 0..1.
  std::array<double, kChannels> channels{}, recorded{};
  std::array<std::size_t, 3> conditionSlot{};
  std::array<std::array<double, 2>, 3> range{};
  double mouth = 0.0;
  Plain() {
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) {
      raw[i] = TrackedWeight(i);
      factor[i] = ExpressionFactor(kBlendshapeNames[i]);
      channelOf[i] = i < kChannels ? static_cast<int>(i) : -1;
    }
    // Slots of jawOpen, eyeBlink_L and mouthSmile_L, in the order of the ranges below, which
    // repeat the config's conditions.
    conditionSlot = {24, 8, 43};
    range = {{{0.5, 1.0}, {0.0, 1.0}, {0.9, 1.0}}};
  }
  void Frame() {
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) w[i] = raw[i] * factor[i];
    for (std::size_t i = 0; i < kBlendshapeCount; ++i)
      if (channelOf[i] >= 0) {
        const auto c = static_cast<std::size_t>(channelOf[i]);
        recorded[c] = w[i];
        channels[c] = std::clamp(w[i], 0.0, 1.0);
      }
    // The conditions test the tracker's unscaled weights, so they are read again from raw instead
    // of reusing w.
    std::array<double, kBlendshapeCount> weights{};
    for (std::size_t i = 0; i < kBlendshapeCount; ++i) weights[i] = raw[i];
    bool first = true;
    // Both ends of a range count as inside. Slot 24 holds 0.88, within 0.5..1, and slot 8 holds
    // 0.96, within 0..1, so the first target stays chosen in each frame.
    for (std::size_t k = 0; k < 2; ++k) {
      const double v = weights[conditionSlot[k]];
      if (v < range[k][0] || v > range[k][1]) first = false;
    }
    if (first) {
      // Channel 3 is the config's "mouthbs" of the first target. The value 100 clamps to 1, and
      // writing it after the expression pass lets it replace the weight stored there earlier in
      // the frame.
      mouth = 100.0;
      channels[3] = std::clamp(mouth, 0.0, 1.0);
    }
  }
};

void BM_PlainExpressionAndSwitchArrays(benchmark::State& state) {
  Plain plain;
  for (auto _ : state) {
    plain.Frame();
    // A compiler barrier: stores to memory visible elsewhere must be finished before the next
    // iteration.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(plain.channels[0]);
}
BENCHMARK(BM_PlainExpressionAndSwitchArrays);

}  // namespace
}  // namespace glimmora::behaviors::facemesh
