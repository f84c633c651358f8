// One frame of the fixture avatar (the test package's "Top", "Hair", "Head" and "Eyes" items, three
// expression meshes, on the tests' humanoid rig with inverse kinematics on both arms and the default
// capsules on its pose node) driven through the facade's OnUpdatePOSE, OnUpdateIK, OnUpdateCL
// and OnUpdateExpression and the node manager, beside the same node calls made directly: the pose
// node's UpdateSkeleton, the skeleton node's UpdateTwist, GetTargets and UpdateTargetsAndKinematics
// (0.2, 5), HandleCollider with the records of the default scene's world (looked up each frame, as the
// default scene is the one of that moment), the neck's world rotation and each expression mesh's
// UpdateExpression. Both sides replay the same frames of a raised right arm from the same
// loaded avatar, each in a runtime of its own. The goal is within 1.2x of the direct calls.
//
//   build/ci/bench/glimmora_node_manager_bench --benchmark_repetitions=10
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "avatar/emoji/emoji_data.h"
#include "avatar/halvine3d/emoji_value.h"
#include "avatar/halvine3d/halvine3d.h"
#include "avatar/halvine3d/install.h"
#include "avatar/halvine3d/node_manager.h"
#include "humanoid_rig.h"
#include "platform/corelib/file_system.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;
using maths::vector3;

constexpr int kFrames = 20;

// The humanoid rig of the tests, its collider-tracked bones under their tracked names and its top
// spine bone as the neck the head posture turns.
std::string Renamed(const std::string& name) {
  static const std::vector<std::pair<std::string, std::string>> renamed{
      {"Head", "Bip001 Head"},    {"RForeArm", "Bip001 R Forearm"}, {"LForeArm", "Bip001 L Forearm"},
      {"LCalf", "Bip001 L Calf"}, {"RCalf", "Bip001 R Calf"},       {"Spine1", "Bip001 Spine1"},
      {"Spine4", "m_avg_Neck"}};
  for (const auto& [from, to] : renamed)
    if (from == name) return to;
  return name;
}

std::string JsonList(const std::vector<std::string>& names) {
  std::string out = "[";
  for (const std::string& name : names) out += (out.size() > 1 ? ", \"" : "\"") + Renamed(name) + "\"";
  return out + "]";
}

// Both arms solved by the Jacobian; the pose node carries the default capsules.
const char* kIK = R"(, "ikconfig": {"Jacobian": {"ikroots": ["Hips"],
    "ikjoints": [["RUpperArm", -120, 120, -120, 120, -120, 120],
                 ["Bip001 R Forearm", -120, 120, -120, 120, -120, 120],
                 ["RHand", -120, 120, -120, 120, -120, 120],
                 ["LUpperArm", -120, 120, -120, 120, -120, 120],
                 ["Bip001 L Forearm", -120, 120, -120, 120, -120, 120],
                 ["LHand", -120, 120, -120, 120, -120, 120]],
    "iklink": [["RUpperArm", "Bip001 R Forearm"], ["Bip001 R Forearm", "RHand"],
               ["LUpperArm", "Bip001 L Forearm"], ["Bip001 L Forearm", "LHand"]]}})";

// The avatar of one runtime: the fixture items and the skeleton, through the facade.
struct Avatar {
  runtime::OwnedRuntime owned;
  fs::path folder;
  halvine3D* facade = nullptr;
  NodeManager* manager = nullptr;

  Avatar()
      : folder(fs::temp_directory_path() / ("glimmora_node_manager_bench_" + std::to_string(::getpid()))) {
    owned->Install(kLibrary);
    render::SetDefaultSceneName("glimmoraScene");
    owned->Get<corelib::IFileSystem>().SetRoot("test:", GLIMMORA_TEST_DATA_DIR "/avatar");
    facade = &owned->Get<halvine3D>();
    manager = NodeManagerOf(facade->GetNodeMgr()).get();
    facade->LoadResource("test:pkg/top/Halvine3D1.json");
    facade->LoadResource("test:pkg/top/head.json");
    fs::create_directories(folder);
    meshfile::Skeleton rig = HumanoidSkeleton();
    for (auto& joint : rig.joints) joint.name = Renamed(joint.name);
    std::string error;
    meshfile::WriteFileBytes(folder / "bip.skeleton", meshfile::EncodeSkeleton(rig), error);
    std::ofstream(folder / "config.json")
        << R"({"Halvine3D": {"Version": "1", "Skeleton": {"name": "bip.skeleton", "scale": {"hasscale": false},)"
        << R"("rootbone": "Hips", "spinebone": )" << JsonList(SpineNames()) << R"(, "bonenames": )"
        << JsonList(PoseBoneNames()) << R"(, "twistnames": )" << JsonList(TwistNames()) << kIK << "}}}";
    facade->LoadSkeleton(true, folder.string());
  }
  ~Avatar() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  bool Ready() const {
    return manager && manager->skeletonNode && manager->skeletonNodePose && manager->neckJoint() &&
           manager->expressionNodes().size() == 3;
  }
};

// The pose node's bind points with the right arm raised over the frames.
std::vector<std::vector<vector3>> Frames(const SkeletonNode& pose) {
  std::vector<vector3> bind;
  for (const auto& p : pose.Tpos) bind.push_back(p.value_or(vector3(0.0f)));
  std::vector<std::vector<vector3>> frames;
  for (int f = 0; f < kFrames; ++f) {
    const float t = static_cast<float>(f) / (kFrames - 1);
    std::vector<vector3> points = bind;
    const maths::Quaternion raise = glm::angleAxis(glm::radians(-80.0f * t), vector3(0, 0, 1));
    for (int i : {1, 2}) points[i] = points[0] + raise * (bind[i] - bind[0]);
    frames.push_back(points);
  }
  return frames;
}

value::Value PointList(const std::vector<vector3>& points) {
  value::Values list;
  for (const vector3& p : points)
    list.push_back(value::Value(value::Table::List({value::Num(p.x), value::Num(p.y), value::Num(p.z)})));
  return value::Value(value::Table::List(list));
}

struct Inputs {
  const vector3 cameraT{0.0f, 1000.0f, 1500.0f};
  const maths::Quaternion neck = glm::normalize(maths::Quaternion(0.95f, 0.05f, 0.3f, 0.0f));
  std::vector<double> scores = std::vector<double>(14, 0.9);
  value::Value expression;

  Inputs() {
    emoji::EmojiData data;
    for (const char* name : {"smile", "blink", "eyeBlink", "jawOpen"}) data.weights_dict[name] = 0.25f;
    expression = EmojiValue(data);
  }
};

void BM_FrameThroughTheNodeManager(benchmark::State& state) {
  Avatar avatar;
  if (!avatar.Ready()) return state.SkipWithError("the fixture avatar did not load");
  const Inputs in;
  std::vector<value::Value> frames;
  for (const auto& points : Frames(*avatar.manager->skeletonNodePose)) frames.push_back(PointList(points));
  const value::Value dt = value::Num(1.0 / 30), offset(in.cameraT), none;
  value::TablePtr posture = value::Table::Make();
  posture->rawset("rotation", value::Value(in.neck));
  const value::Value head(posture);
  value::Values scoreList;
  for (double s : in.scores) scoreList.push_back(value::Num(s));
  const value::Value scores(value::Table::List(scoreList));
  int f = 0;
  for (auto _ : state) {
    avatar.facade->UpdatePose(dt, frames[static_cast<std::size_t>(f)], offset, none);
    avatar.facade->UpdateIK(offset, none, scores);
    avatar.facade->UpdateCL();
    avatar.facade->UpdateExpression(dt, head, in.expression);
    f = (f + 1) % kFrames;
  }
  benchmark::DoNotOptimize(avatar.manager->skeletonNode->RootRot);
}
BENCHMARK(BM_FrameThroughTheNodeManager);

void BM_FrameByDirectNodeCalls(benchmark::State& state) {
  Avatar avatar;
  if (!avatar.Ready()) return state.SkipWithError("the fixture avatar did not load");
  const Inputs in;
  const auto frames = Frames(*avatar.manager->skeletonNodePose);
  SkeletonNode& skeleton = *avatar.manager->skeletonNode;
  SkeletonNode& pose = *avatar.manager->skeletonNodePose;
  const auto& neck = avatar.manager->neckJoint();
  const auto& expressionNodes = avatar.manager->expressionNodes();
  int f = 0;
  for (auto _ : state) {
    pose.UpdateSkeleton(frames[static_cast<std::size_t>(f)], in.cameraT, std::nullopt);
    skeleton.UpdateTwist();
    const auto [targets, rootRotation] = pose.GetTargets();
    skeleton.UpdateTargetsAndKinematics(targets, rootRotation, in.cameraT, std::nullopt, in.scores, 0.2, 5);
    pose.HandleCollider(render::GetDefaultScene()->GetPhysicWorld()->GetCollisionRecords());
    neck->trans->SetWorldRotation(in.neck);
    for (const MeshNodePtr& mesh : expressionNodes) mesh->UpdateExpression(in.expression);
    f = (f + 1) % kFrames;
  }
  benchmark::DoNotOptimize(skeleton.RootRot);
}
BENCHMARK(BM_FrameByDirectNodeCalls);

}  // namespace
}  // namespace glimmora::avatar::halvine3d
