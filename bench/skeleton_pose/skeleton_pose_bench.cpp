// One frame of an avatar skeleton posed from 14 body points: SkeletonNode's UpdateSkeleton,
// CorrectArmsTwist and UpdateTwist on the humanoid rig's joint nodes, beside a plain loop doing the
// same quaternion maths on arrays of bones (local rotations and positions, parents, world values
// composed up the chain when asked, as the engine's transforms compose them). The goal is within
// 1.3x of the plain loop: the node reaches its joints through views cached at the bind pose and
// makes no lookup by name per frame. The plain loop makes every normalisation the pose's formula
// asks for (each direction, the body frame, the arm's upper and lower directions) through the same
// shortest arc and body frame; it leaves out what the engine's transforms add (every rotation set
// and every world rotation composed is normalised, positions come from 4 x 4 world matrices) and
// the node's guards against degenerate points.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "avatar/halvine3d/install.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/model/util.h"
#include "humanoid_rig.h"
#include "maths/rotations.h"
#include "maths/row_products.h"
#include "platform/meshfile/mesh_file.h"
#include "render/defaults/defined.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::halvine3d {
namespace {

using maths::Quaternion;
using maths::vector3;

constexpr int kFrames = 20;

// The rig's bind points with the right arm raised over the frames, and the whole body turning.
std::vector<std::vector<vector3>> Frames(const std::vector<vector3>& bind) {
  std::vector<std::vector<vector3>> frames;
  for (int f = 0; f < kFrames; ++f) {
    const float t = static_cast<float>(f) / (kFrames - 1);
    std::vector<vector3> points = bind;
    const Quaternion raise = glm::angleAxis(glm::radians(-80.0f * t), vector3(0, 0, 1));
    for (int i : {1, 2}) points[i] = points[0] + raise * (points[i] - points[0]);
    const Quaternion turn = glm::angleAxis(glm::radians(20.0f * t), vector3(0, 1, 0));
    for (vector3& p : points) p = turn * p;
    frames.push_back(points);
  }
  return frames;
}

// The plain reference: the rig's joints as arrays, world values composed up the chain when asked.
struct PlainRig {
  std::vector<int> parent;
  std::vector<Quaternion> localRotation;
  std::vector<vector3> localPosition;
  std::array<int, kPoseBones> pose{};
  std::array<int, kPoseBones> twist{};
  std::array<int, 4> spine{};
  int root = 0;
  // Bind values.
  std::array<Quaternion, kPoseBones> trot{};
  std::array<vector3, kPoseBones> tdir{}, tpos{};
  std::array<Quaternion, 4> spineRot{};
  Quaternion rootRot{1, 0, 0, 0};
  vector3 bindShoulder{};
  maths::Matrix33 start{1.0f};
  vector3 axes[4]{};

  Quaternion WorldRotation(int j) const {
    Quaternion q = localRotation[j];
    for (int p = parent[j]; p >= 0; p = parent[p]) q = localRotation[p] * q;
    return q;
  }
  vector3 WorldPosition(int j) const {
    vector3 v = localPosition[j];
    for (int p = parent[j]; p >= 0; p = parent[p]) v = localPosition[p] + localRotation[p] * v;
    return v;
  }
  void SetWorldRotation(int j, const Quaternion& q) {
    const Quaternion parentWorld = parent[j] >= 0 ? WorldRotation(parent[j]) : Quaternion(1, 0, 0, 0);
    localRotation[j] = glm::inverse(parentWorld) * q;
  }
  void SetWorldPosition(int j, const vector3& v) { localPosition[j] = v; }  // the root has no parent
};

PlainRig MakePlainRig(const meshfile::Skeleton& skeleton) {
  PlainRig rig;
  for (const meshfile::Joint& joint : skeleton.joints) {
    rig.parent.push_back(joint.parent);
    rig.localRotation.push_back(joint.rotation);
    rig.localPosition.push_back(joint.translation);
  }
  for (int i = 0; i < kPoseBones; ++i) {
    rig.pose[i] = skeleton.Find(PoseBoneNames()[i]);
    rig.twist[i] = TwistNames()[i].empty() ? -1 : skeleton.Find(TwistNames()[i]);
  }
  for (int k = 0; k < 4; ++k) rig.spine[k] = skeleton.Find(SpineNames()[k]);
  rig.root = skeleton.Find("Hips");
  for (int i = 0; i < kPoseBones; ++i) rig.tpos[i] = rig.WorldPosition(rig.pose[i]);
  for (int i = 0; i < kPoseBones; ++i) {
    if (SkeletonNode::children[i] == 0) continue;
    rig.tdir[i] = glm::normalize(rig.tpos[SkeletonNode::children[i] - 1] - rig.tpos[i]);
    rig.trot[i] = rig.WorldRotation(rig.pose[i]);
  }
  for (int k = 0; k < 4; ++k) rig.spineRot[k] = rig.WorldRotation(rig.spine[k]);
  rig.rootRot = rig.WorldRotation(rig.root);
  rig.bindShoulder = glm::normalize(rig.tpos[3] - rig.tpos[0]);
  const vector3 h = glm::normalize(rig.tpos[9] - rig.tpos[6]);
  const vector3 t = glm::normalize(
      (glm::normalize(rig.tpos[6] - rig.tpos[0]) + glm::normalize(rig.tpos[9] - rig.tpos[3])) / 2.0f);
  rig.start = glm::transpose(*Util::ConstractRotationFromVector(h, t));
  const int uppers[2] = {3, 0};
  for (int a = 0; a < 2; ++a) {
    const int u = uppers[a];
    const vector3 up = rig.tpos[u], fore = rig.tpos[u + 1], hand = rig.tpos[u + 2];
    const vector3 axis = a == 0 ? glm::cross(hand - fore, fore - up) : glm::cross(fore - up, hand - fore);
    rig.axes[2 * a] = glm::normalize(glm::inverse(rig.trot[u]) * axis);
    rig.axes[2 * a + 1] = glm::normalize(glm::inverse(rig.trot[u + 1]) * axis);
  }
  return rig;
}

void PlainFrame(PlainRig& rig, const std::vector<vector3>& p, const vector3& cameraT) {
  const vector3 s = glm::normalize(p[3] - p[0]), h = glm::normalize(p[9] - p[6]);
  const vector3 t = glm::normalize((glm::normalize(p[6] - p[0]) + glm::normalize(p[9] - p[3])) / 2.0f);
  const maths::Matrix33 R = maths::Then(rig.start, *Util::ConstractRotationFromVector(h, t));
  const Quaternion qRoot = maths::RowQuaternion(R);
  const Quaternion qs = maths::AxisToAxis(maths::Turn(rig.bindShoulder, qRoot), s);
  rig.SetWorldRotation(rig.root, maths::Then(rig.rootRot, qRoot));
  rig.SetWorldPosition(rig.root, cameraT / 1000.0f);
  for (int k = 0; k < 4; ++k)
    rig.SetWorldRotation(rig.spine[k], maths::Then(rig.spineRot[k], qRoot,
                                                   maths::Slerp(Quaternion(1, 0, 0, 0), qs, (k + 1) / 4.0f)));
  vector3 positions[kPoseBones];
  for (int i = 0; i < kPoseBones; ++i) {
    const int c = SkeletonNode::children[i];
    if (c != 0) {
      const Quaternion qi =
          maths::AxisToAxis(maths::Turn(rig.tdir[i], qRoot), glm::normalize(p[c - 1] - p[i]));
      rig.SetWorldRotation(rig.pose[i], maths::Then(rig.trot[i], qRoot, qi));
    }
    positions[i] = rig.WorldPosition(rig.pose[i]);
  }
  benchmark::DoNotOptimize(positions);
  const int uppers[2] = {3, 0};
  for (int a = 0; a < 2; ++a) {
    const int u = uppers[a];
    const Quaternion U = rig.WorldRotation(rig.pose[u]);
    const Quaternion F = maths::Then(rig.localRotation[rig.pose[u + 1]], U);
    const vector3 up = glm::normalize(rig.WorldPosition(rig.pose[u + 1]) - rig.WorldPosition(rig.pose[u]));
    const vector3 fo =
        glm::normalize(rig.WorldPosition(rig.pose[u + 2]) - rig.WorldPosition(rig.pose[u + 1]));
    if (std::abs(glm::dot(up, fo)) >= 0.996f) continue;
    vector3 e = glm::cross(up, fo);
    if (a == 0) e = -e;
    rig.SetWorldRotation(rig.pose[u],
                         maths::Then(maths::AxisToAxis(rig.axes[2 * a], glm::inverse(U) * e), U));
    rig.SetWorldRotation(rig.pose[u + 1],
                         maths::Then(maths::AxisToAxis(rig.axes[2 * a + 1], glm::inverse(F) * e), F));
  }
  for (int i = 0; i < kPoseBones; ++i)
    if (rig.twist[i] >= 0) rig.SetWorldRotation(rig.twist[i], rig.WorldRotation(rig.pose[i]));
}

std::string WriteRig() {
  const std::string path = "/tmp/glimmora_skeleton_pose_bench.skeleton";
  std::string error;
  meshfile::WriteFileBytes(path, meshfile::EncodeSkeleton(HumanoidSkeleton()), error);
  return path;
}

void BM_SkeletonNodeFrame(benchmark::State& state) {
  runtime::OwnedRuntime owned;
  owned->Install(kLibrary);
  render::SetDefaultSceneName("glimmoraScene");
  SkeletonNode node;
  node.SetPoseEstimateBoneNames("Hips", SpineNames(), PoseBoneNames());
  node.SetBoneTwist(TwistNames());
  node.CreateResource(WriteRig(), 1, "", {});
  node.BindPose();
  std::vector<vector3> bind;
  for (const auto& p : node.Tpos) bind.push_back(*p);
  const auto frames = Frames(bind);
  const std::optional<vector3> cameraT = vector3(0, 1000, 2000);
  int f = 0;
  for (auto _ : state) {
    auto pose = node.UpdateSkeleton(frames[f], cameraT);
    node.CorrectArmsTwist();
    node.UpdateTwist();
    benchmark::DoNotOptimize(pose);
    f = (f + 1) % kFrames;
  }
}
BENCHMARK(BM_SkeletonNodeFrame);

void BM_PlainLoopFrame(benchmark::State& state) {
  PlainRig rig = MakePlainRig(HumanoidSkeleton());
  const auto frames = Frames(std::vector<vector3>(rig.tpos.begin(), rig.tpos.end()));
  int f = 0;
  for (auto _ : state) {
    PlainFrame(rig, frames[f], vector3(0, 1000, 2000));
    benchmark::DoNotOptimize(rig.localRotation.data());
    f = (f + 1) % kFrames;
  }
}
BENCHMARK(BM_PlainLoopFrame);

}  // namespace
}  // namespace glimmora::avatar::halvine3d
