/*
 * Turns fourteen estimated body points into world rotations of a skeleton's bones. Bone names are
 * set first, CreateResource makes the joints, and BindPose records the rest directions and
 * rotations that later poses are measured against. For each frame UpdateSkeleton poses the root,
 * spine and limbs, CorrectArmsTwist then turns the arms about their length to fit the elbow bend,
 * and UpdateTwist copies the result to the twist bones. The methods share a lazily resolved set of
 * bones, which name changes and CreateResource invalidate, and RootRot, which holds the latest
 * usable body rotation. Degenerate input keeps earlier rotations and is logged once per kind.
 */
#include "avatar/halvine3d/model/skeleton_node.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "avatar/halvine3d/model/util.h"
#include "maths/rotations.h"
#include "maths/row_products.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::avatar::halvine3d {
namespace {

const maths::Quaternion kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

bool Finite(const maths::Quaternion& q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

std::string Text(const maths::vector3& v) {
  // Three %g floats take at most 12 characters each, such as -1.17549e-38, so with brackets,
  // separators and the terminator the text fits easily.
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, "(%g, %g, %g)", v.x, v.y, v.z);
  return buffer;
}

// Sets the world rotation unless it is not finite (which the guards upstream should never let by);
// the transform normalises what it is given.
void SetWorldRotation(render::TransNode& bone, const maths::Quaternion& q) {
  if (bone.trans && Finite(q)) bone.trans->SetWorldRotation(q);
}

// Unit directions in world space: from right to left across the shoulders and across the hips, and
// from the shoulders towards the hips.
struct BodyDirections {
  maths::vector3 shoulder, hip, torso;
};

// (s, h, t) from right shoulder, left shoulder, right hip and left hip; none for a degenerate body.
std::optional<BodyDirections> BodyDirectionsOf(const maths::vector3& rightShoulder,
                                               const maths::vector3& leftShoulder,
                                               const maths::vector3& rightHip,
                                               const maths::vector3& leftHip) {
  const auto s = UnitOrNone(leftShoulder - rightShoulder);
  const auto h = UnitOrNone(leftHip - rightHip);
  const auto r = UnitOrNone(rightHip - rightShoulder);
  const auto l = UnitOrNone(leftHip - leftShoulder);
  if (!s || !h || !r || !l) return std::nullopt;
  // Both sides are unit vectors, so each counts equally whatever its length. For an upright body
  // with the shoulders straight above the hips both are (0, -1, 0), and so is the torso. Sides
  // that point opposite ways cancel out and give no torso.
  const auto t = UnitOrNone((*r + *l) / 2.0f);
  if (!t) return std::nullopt;
  return BodyDirections{*s, *h, *t};
}

// The turn that carries a bone's bend axis (in the bone's frame) onto the world direction e, for a
// bone of world rotation `rotation` along the world direction `bone`: the shortest arc between the
// axes in the bone's frame. Opposite axes (an elbow that bends the other way) take the half turn about
// the bone itself: any other half turn would swing the bone round as well.
maths::Quaternion TwistArc(const maths::vector3& axis, const maths::vector3& e,
                           const maths::Quaternion& rotation, const maths::vector3& bone) {
  const maths::Quaternion back = glm::inverse(rotation);
  const maths::vector3 to = maths::Turn(e, back);
  const float fromLength = glm::length(axis), toLength = glm::length(to);
  // The axes need not have unit length, so the test below scales its limit by both lengths.
  // Lengths that are tiny, overflowing or NaN skip the half-turn case.
  const bool directions = fromLength >= 1e-6f && toLength >= 1e-6f && std::isfinite(fromLength * toLength);
  // The limit is a cosine of -0.9999, so axes within about 0.8 degrees of opposite count as
  // opposite. There the shortest arc has no well-defined axis.
  if (directions && glm::dot(axis, to) <= (-1.0f + 1e-4f) * fromLength * toLength)
    if (const auto along = UnitOrNone(maths::Turn(bone, back)))
      return glm::angleAxis(glm::pi<float>(), *along);
  return maths::AxisToAxis(axis, to);
}

}  // namespace

SkeletonNode::SkeletonNode() {
  // The cast gives null when the component is of another type, which is why the methods below test
  // skeleton before using it.
  skeleton =
      std::dynamic_pointer_cast<tamrixcore::SkeletonComponent>(CreateComponent(tamrixcore::CT_SKELETON));
}

// Each kind owns one bit of warned_, so the first message of a kind silences later ones of that
// kind, even with another text. UpdateSkeleton can meet the same trouble every frame and would
// otherwise flood the log.
void SkeletonNode::WarnOnce(Degenerate kind, const std::string& text) {
  const auto bit = static_cast<std::uint8_t>(kind);
  if (warned_ & bit) return;
  warned_ |= bit;
  corelib::LogWarning("SkeletonNode: " + text);
}

void SkeletonNode::SetPoseEstimateBoneNames(const std::string& rootname,
                                            const std::vector<std::string>& spine,
                                            const std::vector<std::string>& bonenames) {
  rootbone = rootname;
  spinebone = spine;
  bonenamemap = bonenames;
  bodybones.clear();
  // These positions count from 1 and pick pose bones 0, 3, 6 and 9: right shoulder, left shoulder,
  // right hip and left hip, the order BodyDirectionsOf takes. A list too short for one of them
  // gives an empty name, which resolves to no bone.
  for (int i : {1, 4, 7, 10})
    bodybones.push_back(static_cast<std::size_t>(i) <= bonenames.size() ? bonenames[i - 1] : std::string());
  bonesResolved_ = false;
}

// Replaces the root and up to four body bones, leaving the pose and spine names alone.
// SetPoseEstimateBoneNames derives the body bones again, so names given here last only if this
// call comes after it.
void SkeletonNode::SetBodyBoneNames(const std::string& rootname, const std::vector<std::string>& bonenames) {
  rootbone = rootname;
  bodybones.assign(bonenames.begin(), bonenames.begin() + std::min<std::size_t>(4, bonenames.size()));
  bonesResolved_ = false;
}

void SkeletonNode::SetBoneTwist(const std::vector<std::string>& bonenames) {
  bonetwist = bonenames;
  bonesResolved_ = false;
}

void SkeletonNode::CreateResource(const std::string& skeletonPath, int skeletonType,
                                  const std::string& /*defaultAnimation*/,
                                  const std::vector<std::pair<std::string, double>>& animationList) {
  if (!skeleton) return;
  skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonFileMetaData>(skeletonType, 0, skeletonPath));
  for (const auto& [path, frames] : animationList) {
    skeleton->PushMetadata(std::make_shared<tamrixcore::KeyFrameFileMetaData>(skeletonType, 1, path));
    // The interval runs from 0 to the last frame: a count of 30 gives 0 to 29.
    skeleton->SetAnimationInterval(0.0, frames - 1.0);
  }
  skeleton->CreateResource();
  if (!animationList.empty()) skeleton->SetDefaultAnimation(animationList.front().first);
  namejointmap.clear();  // the joints are new nodes
  bonesResolved_ = false;
}

std::shared_ptr<render::TransNode> SkeletonNode::GetJoint(const std::string& name) {
  // A cached view is used only while its node still exists; otherwise the joint is looked up again
  // and the entry replaced. Failures are not cached, so an unknown name logs an error on every
  // call.
  if (auto it = namejointmap.find(name); it != namejointmap.end() && !render::IsGone(it->second->node))
    return it->second;
  tamrixcore::NodePtr joint = skeleton ? skeleton->GetJoint(name) : nullptr;
  if (!joint) {
    corelib::LogError("unkown joint with name '" + name + "'");
    return nullptr;
  }
  auto view = render::TransNode::ViewOf(joint);
  namejointmap[name] = view;
  return view;
}

// Looks the bones up once and then answers the same struct until a name list or the resource
// changes. Missing bones stay as null entries, so indices keep matching the name lists, and
// callers have to test each bone.
const SkeletonNode::Bones& SkeletonNode::ResolvedBones() {
  if (bonesResolved_) return bones_;
  bones_ = Bones{};
  // An empty name means there is deliberately no bone, so it skips GetJoint and its error log.
  auto lookup = [this](const std::string& name) { return name.empty() ? nullptr : GetJoint(name); };
  for (std::size_t i = 0; i < bonenamemap.size() && i < kPoseBones; ++i)
    bones_.pose[i] = lookup(bonenamemap[i]);
  bones_.root = lookup(rootbone);
  for (const std::string& name : spinebone) bones_.spine.push_back(lookup(name));
  for (std::size_t i = 0; i < bonetwist.size() && i < kPoseBones; ++i) bones_.twist[i] = lookup(bonetwist[i]);
  for (std::size_t i = 0; i < bodybones.size() && i < 4; ++i) bones_.body[i] = lookup(bodybones[i]);
  std::array<bool, kPoseBones> present{};
  for (int i = 0; i < kPoseBones; ++i) present[i] = bones_.pose[i] != nullptr;
  bones_.poseNames = PosePositions::MakeNames(bonenamemap, present);
  ResolveBindRotations();
  bonesResolved_ = true;
  return bones_;
}

// Copies the bind rotations of the root and spine out of TBodyRot, so that posing a frame needs no
// map lookup. It runs when either side changes: after the names are resolved, and after BindPose
// refills the map. Before the first BindPose the entries are empty, and UpdateSkeleton leaves
// those bones alone.
void SkeletonNode::ResolveBindRotations() {
  const auto bind = [this](const std::string& name) -> std::optional<maths::Quaternion> {
    const auto it = TBodyRot.find(name);
    return it == TBodyRot.end() ? std::nullopt : std::optional(it->second);
  };
  bones_.rootBind = bind(rootbone);
  bones_.spineBind.clear();
  for (const std::string& name : spinebone) bones_.spineBind.push_back(bind(name));
}

std::optional<std::array<maths::vector3, 3>> SkeletonNode::GetBodyPose() {
  const Bones& bones = ResolvedBones();
  for (const auto& bone : bones.body)
    if (!bone) return std::nullopt;
  const auto d = BodyDirectionsOf(bones.body[0]->GetWorldPosition(), bones.body[1]->GetWorldPosition(),
                                  bones.body[2]->GetWorldPosition(), bones.body[3]->GetWorldPosition());
  if (!d) return std::nullopt;
  return std::array<maths::vector3, 3>{d->shoulder, d->hip, d->torso};
}

void SkeletonNode::BindPose() {
  const Bones& bones = ResolvedBones();
  for (int i = 0; i < kPoseBones; ++i) {
    Tpos[i] = bones.pose[i] ? std::optional(bones.pose[i]->GetWorldPosition()) : std::nullopt;
    Trot[i].reset();
    Tdir[i].reset();
  }
  // A second pass is needed because a bone's direction uses its child's position, which must
  // already be recorded. Child numbers count from 1, with 0 for a bone that has no child to point
  // at.
  for (int i = 0; i < kPoseBones; ++i) {
    const int child = children[i];
    if (child == 0 || !Tpos[i] || !Tpos[child - 1]) continue;
    Tdir[i] = UnitOrNone(*Tpos[child - 1] - *Tpos[i]);
    if (!Tdir[i]) {
      WarnOnce(Degenerate::Direction, "bone '" + bonenamemap[i] + "' starts where its child does");
      continue;
    }
    // Set only once the direction is known, so a bone with a bind rotation also has a bind
    // direction. A bone with neither keeps its rotation in UpdateSkeleton.
    Trot[i] = bones.pose[i]->GetWorldRotation();
  }
  TBodyRot.clear();
  if (bones.root) TBodyRot[rootbone] = bones.root->GetWorldRotation();
  if (bones.pose[12]) TBodyRot[bonenamemap[12]] = bones.pose[12]->GetWorldRotation();
  for (std::size_t k = 0; k < bones.spine.size(); ++k)
    if (bones.spine[k]) TBodyRot[spinebone[k]] = bones.spine[k]->GetWorldRotation();
  // The bones were resolved before TBodyRot was refilled, so the copies are renewed here; the
  // local reference sees them because it refers to the same struct.
  ResolveBindRotations();

  BodyStartRotMat = maths::Matrix33(1.0f);
  if (const auto body = GetBodyPose()) {
    TBody = *body;
    if (const auto frame = Util::ConstractRotationFromVector(TBody[1], TBody[2]))
      BodyStartRotMat = glm::transpose(*frame);
    else
      WarnOnce(Degenerate::BodyFrame, "the bind pose's hip line is parallel to its torso");
  } else {
    WarnOnce(Degenerate::BodyFrame, "the bind pose has no body directions");
  }
  corelib::LogInfo(Text(TBody[1]));
  corelib::LogInfo(Text(TBody[2]));
  corelib::LogInfo("AT INIT GO");
}

SkeletonNode::Pose SkeletonNode::UpdateSkeleton(const std::vector<maths::vector3>& pos3d,
                                                const std::optional<maths::vector3>& cameraT,
                                                const std::optional<maths::vector3>& /*cameraR*/) {
  Pose result;
  result.rootRotation = RootRot;
  // Points are read by pose-bone index, so a short list cannot be used in part. Points beyond the
  // fourteenth are ignored.
  if (pos3d.size() < kPoseBones) {
    WarnOnce(Degenerate::Points, "a pose needs 14 points, got " + std::to_string(pos3d.size()));
    return result;
  }
  const Bones& bones = ResolvedBones();

  // The body frame; without one the root and spine keep their rotations and the limbs turn with the
  // latest root rotation.
  maths::Matrix33 R = maths::RowMatrix(RootRot);
  std::optional<maths::Quaternion> shoulderTwist;
  const auto body = BodyDirectionsOf(pos3d[0], pos3d[3], pos3d[6], pos3d[9]);
  const auto frame = body ? Util::ConstractRotationFromVector(body->hip, body->torso) : std::nullopt;
  if (frame) {
    R = maths::Then(BodyStartRotMat, *frame);
    const maths::Quaternion root = maths::RowQuaternion(R);
    if (Finite(root)) RootRot = root;
    // Rebuilt from RootRot so that the matrix and the quaternion describe the same turn, even when
    // the new root was not finite and the previous one was kept.
    R = maths::RowMatrix(RootRot);
    // What the root turn leaves over: the bind shoulder line is turned with the hips, and this arc
    // takes it on to the measured shoulder line.
    shoulderTwist = maths::AxisToAxis(maths::Turn(TBody[0], R), body->shoulder);
  } else {
    WarnOnce(Degenerate::BodyFrame, "no body frame in these points; the root and spine are kept");
  }
  result.rootRotation = RootRot;

  if (bones.root) {
    if (frame && bones.rootBind) SetWorldRotation(*bones.root, maths::Then(*bones.rootBind, RootRot));
    // The position does not depend on the body frame, so the root still moves when its rotation is
    // kept. An input of (0, 900, 2500) places it at (0, 0.9, 2.5).
    if (cameraT && std::isfinite(cameraT->x) && std::isfinite(cameraT->y) && std::isfinite(cameraT->z))
      bones.root->SetWorldPosition(*cameraT / 1000.0f);
  }

  if (shoulderTwist) {
    const float n = static_cast<float>(bones.spine.size());
    for (std::size_t k = 0; k < bones.spine.size(); ++k) {
      if (!bones.spine[k] || !bones.spineBind[k]) continue;
      // The twist grows up the spine: with three bones and a 60 degree twist they get 20, 40 and
      // 60 degrees. These are world rotations, so the shares do not add up along the chain. A
      // missing bone still counts in n.
      const maths::Quaternion share = maths::Slerp(kIdentity, *shoulderTwist, static_cast<float>(k + 1) / n);
      SetWorldRotation(*bones.spine[k], maths::Then(*bones.spineBind[k], RootRot, share));
    }
  }

  for (int i = 0; i < kPoseBones; ++i) {
    const auto& bone = bones.pose[i];
    if (!bone) continue;
    const int child = children[i];
    if (child != 0 && Trot[i] && Tdir[i]) {
      if (const auto d = UnitOrNone(pos3d[child - 1] - pos3d[i])) {
        // The bind direction is first turned with the body, and qi is the shortest arc from there
        // to the measured direction. The same order builds the world rotation below: bind, then
        // root, then qi.
        const maths::Quaternion qi = maths::AxisToAxis(maths::Turn(*Tdir[i], R), *d);
        SetWorldRotation(*bone, maths::Then(*Trot[i], RootRot, qi));
      } else {
        WarnOnce(Degenerate::Direction, "coincident points; the bone '" + bonenamemap[i] + "' is kept");
      }
    }
  }
  // A bone's world position depends on its ancestors only, all set before it in index order, so the
  // positions read now are those read right after each rotation; read together, they share the
  // world transforms computed up the chain once.
  result.positions = PosePositions(bones.poseNames);
  for (int i = 0; i < kPoseBones; ++i)
    if (bones.pose[i]) result.positions.Set(i, bones.pose[i]->GetWorldPosition());
  return result;
}

std::pair<maths::Quaternion, maths::Quaternion> SkeletonNode::EstimateArmRot(
    const maths::Quaternion& rotUpper, const maths::Quaternion& rotFore, const maths::vector3& upperarm,
    const maths::vector3& forearm, const maths::vector3& bendAxisUpper, const maths::vector3& bendAxisFore,
    bool isLeft) {
  const auto u = UnitOrNone(upperarm), f = UnitOrNone(forearm);
  // Below about 5.1 degrees from straight or from fully folded, the cross product is too small to
  // give a reliable bend axis, so both rotations are returned unchanged. The negated comparison
  // also catches NaN.
  if (!u || !f || !(std::abs(glm::dot(*u, *f)) < 0.996f)) return {rotUpper, rotFore};
  // The axis is perpendicular to both arm bones: u = (1, 0, 0) and f = (0, 1, 0) give (0, 0, 1),
  // or (0, 0, -1) for a left arm. TakeElbowAxes swaps its cross product for the left arm, so the
  // signs must change together.
  maths::vector3 e = glm::cross(*u, *f);
  if (isLeft) e = -e;
  // The arc is expressed in the bone's own frame, so it is applied before the world rotation.
  return {maths::Then(TwistArc(bendAxisUpper, e, rotUpper, *u), rotUpper),
          maths::Then(TwistArc(bendAxisFore, e, rotFore, *f), rotFore)};
}

// Takes the elbow axes once, from what BindPose recorded, so BindPose must run before the first
// CorrectArmsTwist.
bool SkeletonNode::TakeElbowAxes() {
  if (elbowAxesTaken_) return true;
  auto axes = [this](int upper, bool isLeft, std::optional<maths::vector3>& axis0,
                     std::optional<maths::vector3>& axis1) {
    if (!Tpos[upper] || !Tpos[upper + 1] || !Tpos[upper + 2] || !Trot[upper] || !Trot[upper + 1]) return;
    const maths::vector3 up = *Tpos[upper], fore = *Tpos[upper + 1], hand = *Tpos[upper + 2];
    const maths::vector3 a = isLeft ? glm::cross(hand - fore, fore - up) : glm::cross(fore - up, hand - fore);
    // A straight bind arm has a zero cross product. Its axes stay empty, and CorrectArm then
    // leaves that arm alone.
    if (!UnitOrNone(a)) {
      WarnOnce(Degenerate::ElbowAxis, "a bind arm without a bend has no elbow axis; its twist is kept");
      return;
    }
    // The inverse bind rotations bring the world axis into the frames of the upper arm and
    // forearm, where it stays fixed however the bones are posed.
    axis0 = UnitOrNone(maths::Turn(a, glm::inverse(*Trot[upper])));
    axis1 = UnitOrNone(maths::Turn(a, glm::inverse(*Trot[upper + 1])));
  };
  axes(3, true, leftElbowAxis0, leftElbowAxis1);
  axes(0, false, rightElbowAxis0, rightElbowAxis1);
  elbowAxesTaken_ = true;
  return true;
}

void SkeletonNode::CorrectArm(int upper, bool isLeft) {
  const Bones& bones = ResolvedBones();
  const auto& upperBone = bones.pose[upper];
  const auto& foreBone = bones.pose[upper + 1];
  const auto& handBone = bones.pose[upper + 2];
  const auto& axis0 = isLeft ? leftElbowAxis0 : rightElbowAxis0;
  const auto& axis1 = isLeft ? leftElbowAxis1 : rightElbowAxis1;
  if (!upperBone || !foreBone || !handBone || !axis0 || !axis1) return;
  const maths::Quaternion U = upperBone->GetWorldRotation();
  const maths::Quaternion F = maths::Then(foreBone->GetLocalRotation(), U);
  // Both directions are read before a rotation is written, since turning the upper arm could move
  // the joints below it.
  const maths::vector3 u = foreBone->GetWorldPosition() - upperBone->GetWorldPosition();
  const maths::vector3 f = handBone->GetWorldPosition() - foreBone->GetWorldPosition();
  const auto [upperRot, foreRot] = EstimateArmRot(U, F, u, f, *axis0, *axis1, isLeft);
  // The upper arm comes first because the forearm's world rotation follows its parent. Setting the
  // forearm last gives it exactly foreRot; in reverse order the upper arm's correction would turn
  // it again.
  SetWorldRotation(*upperBone, upperRot);
  SetWorldRotation(*foreBone, foreRot);
}

void SkeletonNode::CorrectArmsTwist() {
  TakeElbowAxes();
  CorrectArm(3, true);
  CorrectArm(0, false);
}

// Run this after CorrectArmsTwist, or the twist bones copy arm rotations from before the
// correction.
void SkeletonNode::UpdateTwist() {
  const Bones& bones = ResolvedBones();
  for (int i = 0; i < kPoseBones; ++i)
    if (bones.twist[i] && bones.pose[i]) SetWorldRotation(*bones.twist[i], bones.pose[i]->GetWorldRotation());
}

std::vector<maths::vector3> SkeletonNode::GetCurrentPose() {
  const Bones& bones = ResolvedBones();
  // Positions are relative to the midpoint of the hips: hips at (-0.1, 1, 0) and (0.1, 1, 0) turn
  // a point at height 1.5 into 0.5. Without both hips the middle stays zero and the answer is in
  // world space.
  maths::vector3 middle(0.0f);
  if (bones.pose[6] && bones.pose[9])
    middle = (bones.pose[6]->GetWorldPosition() + bones.pose[9]->GetWorldPosition()) / 2.0f;
  std::vector<maths::vector3> points;
  points.reserve(kPoseBones);
  for (const auto& bone : bones.pose)
    points.push_back(bone ? bone->GetWorldPosition() - middle : maths::vector3(0.0f));
  return points;
}

std::pair<std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>>, maths::Quaternion>
SkeletonNode::GetTargets() {
  const Bones& bones = ResolvedBones();
  std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>> targets;
  for (int i = 0; i < kPoseBones; ++i)
    if (bones.pose[i]) targets[bonenamemap[i]] = bones.pose[i]->trans;
  return {targets, RootRot};
}

// Only pushes metadata; unlike CreateResource it neither makes the resource nor drops the cached
// joints.
void SkeletonNode::SetSkeleton(const std::string& skeletonPath, int skeletonType) {
  if (skeleton)
    skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonFileMetaData>(skeletonType, 0, skeletonPath));
}

// Sets no animation interval, which CreateResource does for each of its clips.
void SkeletonNode::AddAnimation(const std::string& animationPath, int animationType, double /*frameCount*/) {
  if (skeleton)
    skeleton->PushMetadata(
        std::make_shared<tamrixcore::KeyFrameFileMetaData>(animationType, 1, animationPath));
}

void SkeletonNode::SetLoop(bool loop) {
  if (skeleton) skeleton->SetLoop(loop);
}

void SkeletonNode::Reset(std::optional<double> frame) {
  if (skeleton) skeleton->Reset(frame);
}

void SkeletonNode::AttachNodeToJoint(const std::string& jointName, const render::VirtualNode& other) {
  if (skeleton && other.node) skeleton->AttachNodeToJoint(jointName, other.node);
}

std::vector<std::string> SkeletonNode::GetJointNames() const {
  return skeleton ? skeleton->GetJointNames() : std::vector<std::string>{};
}

std::vector<std::string> SkeletonNode::GetBoneRoots() const {
  return skeleton ? skeleton->GetBoneRoots() : std::vector<std::string>{};
}

}  // namespace glimmora::avatar::halvine3d
