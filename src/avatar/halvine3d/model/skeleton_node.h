#pragma once
// SkeletonNode: one loaded skeleton of an avatar, posed from 14 detected body points.
//
// The node (a TransNode in the default scene) carries a skeleton component, `skeleton`, which the
// item nodes bind their skins to and the node manager reads joints from. The skeleton loader names the
// bones (SetPoseEstimateBoneNames or SetBodyBoneNames, then SetBoneTwist), gives the resource
// (CreateResource) and takes the bind pose (BindPose), once; each frame UpdateSkeleton turns the pose
// bones and the spine so that they point where the points say, CorrectArmsTwist restores the elbows'
// bend axes and UpdateTwist copies rotations onto the twist bones.
//
// Pose bones are numbered 1 to 14 (right upper arm, right forearm, right hand, the left arm likewise,
// right thigh, calf and foot, the left leg likewise, head, head end). Pose point i is where pose bone
// i starts; a bone with a child (`children`) points from its point to its child's. The arrays below
// hold pose bone i at [i - 1].
//
// Rotations compose left to right through maths/row_products.h: Then(a, b) applies a first; a node's
// world rotation is its local rotation, then its parent's world rotation.
//
// Degenerate geometry is passed over rather than turned into NaN: a direction shorter than 1e-6
// (coincident points), a hip line parallel to the torso direction (no body frame) or a bind arm
// without a bend (no elbow axis) leaves that bone, the body frame (root and spine) or that arm's
// correction as it was, with one warning per kind for the node's lifetime. A configured bone the
// skeleton lacks logs GetJoint's error when the bones are looked up and is skipped from then on.
//
// Joint views are looked up by name once (GetJoint caches them in `namejointmap`) and then held by
// pose-bone index, with the bind rotations of the root and spine beside them and the table of names
// the answered positions are read by, so a frame makes no lookup by name and allocates nothing. The
// lookups run again when the names or the skeleton's resource change, and the bind rotations when the
// bind pose is taken again.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "avatar/halvine3d/model/pose_positions.h"
#include "maths/maths.h"
#include "platform/tamrixcore/inverse_kinematics_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/nodes/trans_node.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {

class SkeletonNode : public render::TransNode {
 public:
  // The base construction, then the skeleton component on the node.
  SkeletonNode();

  // The child pose bone of each pose bone (1-based numbers, 0 for none).
  static constexpr std::array<int, kPoseBones> children{2, 3, 0, 5, 6, 0, 8, 9, 0, 11, 12, 0, 14, 0};
  // Pairs over the four body bones (1-based positions in `bodybones`).
  static constexpr std::array<std::pair<int, int>, 4> bodypair{{{1, 2}, {3, 4}, {1, 3}, {2, 4}}};

  std::shared_ptr<tamrixcore::SkeletonComponent> skeleton;

  std::string rootbone;
  std::vector<std::string> spinebone;    // from the root upwards
  std::vector<std::string> bonenamemap;  // the 14 pose-bone names (empty after SetBodyBoneNames)
  std::vector<std::string> bodybones;    // right upper arm, left upper arm, right thigh, left thigh
  std::vector<std::string> bonetwist;    // 14 twist-bone names, "" for none

  // The bind pose, taken by BindPose and never changed afterwards.
  std::array<std::optional<maths::vector3>, kPoseBones> Tpos;
  std::array<std::optional<maths::Quaternion>, kPoseBones> Trot;  // absent for bones without a child
  std::array<std::optional<maths::vector3>, kPoseBones> Tdir;     // unit, to the child
  std::array<maths::vector3, 3> TBody{};                          // shoulder line, hip line, torso
  std::map<std::string, maths::Quaternion> TBodyRot;              // root, pose bone 13, spine bones
  maths::Matrix33 BodyStartRotMat{1.0f};                          // the transposed bind body frame

  // Per frame.
  maths::Quaternion RootRot{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<maths::vector3> leftElbowAxis0, leftElbowAxis1, rightElbowAxis0, rightElbowAxis1;

  // The joint views made so far, by name.
  std::map<std::string, std::shared_ptr<render::TransNode>> namejointmap;

  // Inverse kinematics (skeleton_node_ik.cpp): the component on the IK root joint, made once, and
  // whether the targets are bound (at the first IK step, never again).
  std::shared_ptr<tamrixcore::InverseKinematicsComponent> ik;
  bool hasTargetSet = false;
  // Colliders (skeleton_node_colliders.cpp), by bone name: the capsule and its component, the bone of
  // each collider's object id, the previous and current local poses of the tracked bones, the nodes
  // that carry configured colliders and the configured bones in row order.
  std::map<std::string, tamrixcore::CollisionShape> shape;
  std::map<std::string, std::shared_ptr<tamrixcore::ShapeColliderComponent>> rigid;
  std::map<int, std::string> rigidId2Name;
  std::map<std::string, maths::vector3> rigidPreLpos, rigidLpos;
  std::map<std::string, maths::Quaternion> rigidPreLrot, rigidLrot;
  std::map<std::string, std::shared_ptr<render::TransNode>> shapeNodes;
  std::vector<std::string> collisionshapenames;
  static constexpr double radiusscale = 3.14159265358979323846 / 180.0;  // degrees to radians

  // Set-up.
  void SetPoseEstimateBoneNames(const std::string& rootname, const std::vector<std::string>& spine,
                                const std::vector<std::string>& bonenames);
  void SetBodyBoneNames(const std::string& rootname, const std::vector<std::string>& bonenames);
  void SetBoneTwist(const std::vector<std::string>& bonenames);
  // Pushes the skeleton file (SkeletonFileMetaData(skeletonType, 0, path)), then for each
  // {path, frame count} its key frames (KeyFrameFileMetaData(skeletonType, 1, path)) with the
  // interval 0 .. count - 1, creates the resource and makes the first path the default animation.
  // `defaultAnimation` is not used. skeletonType: 0 for a skeleton file that carries scale, else 1.
  void CreateResource(const std::string& skeletonPath, int skeletonType, const std::string& defaultAnimation,
                      const std::vector<std::pair<std::string, double>>& animationList);
  // Takes the bind pose from the skeleton as it stands and logs the hip line, the torso direction and
  // "AT INIT GO".
  void BindPose();

  // The view over the joint of that name, the same one every time; none, with the error
  // "unkown joint with name '<name>'" on every such call, for a name the skeleton lacks.
  std::shared_ptr<render::TransNode> GetJoint(const std::string& name);

  struct Pose {
    PosePositions positions;  // pose-bone name to world position
    maths::Quaternion rootRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  // Poses the skeleton from the 14 points (pose-bone order, y up, any unit); `cameraT`, in
  // millimetres, places the root at cameraT / 1000 when given. `cameraR` is not used.
  Pose UpdateSkeleton(const std::vector<maths::vector3>& pos3d, const std::optional<maths::vector3>& cameraT,
                      const std::optional<maths::vector3>& cameraR = std::nullopt);
  // Turns each arm about its own length so that its elbow bends about the bind pose's bend axis;
  // the axes are taken from the bind pose on the first call.
  void CorrectArmsTwist();
  // The corrected world rotations (upper arm, forearm) of an arm whose world rotations are U and F,
  // upper-arm and forearm directions u and f, bend axes in the two bones' frames: unchanged when
  // |u·f| >= 0.996 (nearly straight or folded back) or a direction is degenerate.
  static std::pair<maths::Quaternion, maths::Quaternion> EstimateArmRot(
      const maths::Quaternion& rotUpper, const maths::Quaternion& rotFore, const maths::vector3& upperarm,
      const maths::vector3& forearm, const maths::vector3& bendAxisUpper, const maths::vector3& bendAxisFore,
      bool isLeft);
  // (shoulder line, hip line, torso direction) from the body bones' world positions; none when a
  // body bone is missing or a direction is degenerate.
  std::optional<std::array<maths::vector3, 3>> GetBodyPose();
  // Each twist bone takes its pose bone's world rotation.
  void UpdateTwist();
  // The 14 pose bones' world positions, less the midpoint of the hips (pose bones 7 and 10); a
  // missing bone reads as the midpoint.
  std::vector<maths::vector3> GetCurrentPose();
  // Pose-bone name to that bone's transform component (missing bones left out), and RootRot.
  std::pair<std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>>, maths::Quaternion>
  GetTargets();

  // IK set-up, in the skeleton loader's order: CreateIKComponent, one joint call per configured row,
  // SetRootJoint per root, LinkJoints per pair. Without a component the joint calls log and do nothing.
  // The component on the joint `root` with the Jacobian or the FABRIK solver; a second call changes
  // nothing.
  void CreateIKComponent(bool isJacobian, const std::string& root);
  // A Jacobian joint with limits in degrees (lower, upper about x, then y, then z).
  void CreateJoint(const std::string& joint, double lx, double ux, double ly, double uy, double lz,
                   double uz);
  // A Jacobian joint with limits in radians.
  void CreateJointV3(const std::string& name, const maths::vector3& rotlimlow,
                     const maths::vector3& rotlimup);
  // One FABRIK row: name; or name, "Angle", ax, ay, az, swing, twist; name, "Hinge", ax, ay, az, from,
  // to; name, "Polyg", ax, ay, az, {x1, y1, z1, ...}, twist (whole triples only). An empty row does
  // nothing, a name alone or another kind makes an unconstrained joint.
  void CreateJointFabrik(const value::TablePtr& config);
  // Looks the joint up; the solver's root is the joint that carries the component.
  void SetRootJoint(const std::string& name);
  // j1 becomes the IK parent of j2.
  void LinkJoints(const std::string& j1, const std::string& j2);
  void BuildKinematics();
  bool UpdateKinematics(double threshold, int maxstep);
  void SetTarget(const std::string& name, const std::shared_ptr<tamrixcore::TransformComponent>& t);
  // One IK step after the pose skeleton's (its GetTargets): the root turned to TBodyRot[root] ·
  // rootrot and placed at cameraT / 1000 (left where it is, logged, without cameraT); on the first call
  // the 14 pose bones' joints bound to the targets of the same names (later maps are ignored); then
  // UpdateKinematics(errmax or 0.2, itrmax or 5). `cameraR` and `scores` are not used.
  bool UpdateTargetsAndKinematics(
      const std::map<std::string, std::shared_ptr<tamrixcore::TransformComponent>>& targets,
      const maths::Quaternion& rootrot, const std::optional<maths::vector3>& cameraT,
      const std::optional<maths::vector3>& cameraR = std::nullopt, const std::vector<double>& scores = {},
      std::optional<double> errmax = std::nullopt, std::optional<int> itrmax = std::nullopt);

  // Colliders, on the skeleton that follows the points. Each call empties the collider maps (the
  // colliders they held stop colliding) and the tracked poses, then makes its set.
  // The default set: capsules (axis code 1) on the joints of the head (pose bone 13), the forearms (2
  // and 5), the calves (11 and 8) and the first spine bone.
  void AddRigidBodys();
  // The configured set, one row per collider: bone, radius, height, axis code, cx, cy, cz and
  // optionally rx, ry, rz (radians, RotateXYZ) for the node that carries it, made in the default scene
  // below the joint. A row of fewer than seven entries is logged and skipped.
  void AddColliders(const value::TablePtr& cdrcfg);
  // The bone of the collider with that object id.
  std::optional<std::string> GetNameByID(int id) const;
  // The tracked bones ("Bip001 Head", "Bip001 R Forearm", "Bip001 L Forearm", "Bip001 L Calf",
  // "Bip001 R Calf", "Bip001 Spine1") advance their previous and current local poses; each one whose
  // collider is named in a record goes back to previous · (1 - λ) + current · λ (rotation
  // slerp(previous, current, λ)), λ = -0.01: where it was, and 1% further away from where it went.
  void HandleCollider(const std::vector<tamrixcore::PhysicsWorld::CollisionRecord>& colliders);

  // Forwarders to the skeleton component.
  void SetSkeleton(const std::string& skeletonPath, int skeletonType);
  void AddAnimation(const std::string& animationPath, int animationType, double frameCount);
  void SetLoop(bool loop);
  void Reset(std::optional<double> frame = std::nullopt);
  void AttachNodeToJoint(const std::string& jointName, const render::VirtualNode& other);
  std::vector<std::string> GetJointNames() const;
  std::vector<std::string> GetBoneRoots() const;
  // This node keeps no playback of its own: Play and Stop do nothing, GetFrameCount gives nothing.
  void Play() {}
  void Stop() {}
  std::optional<double> GetFrameCount() const { return std::nullopt; }

 protected:
  // The views of the configured bones, by index; null for a name the skeleton lacks. Looked up again
  // (through GetJoint) after the names change. For extensions that pose the same bones.
  struct Bones {
    std::array<std::shared_ptr<render::TransNode>, kPoseBones> pose;
    std::shared_ptr<render::TransNode> root;
    std::vector<std::shared_ptr<render::TransNode>> spine;
    std::array<std::shared_ptr<render::TransNode>, kPoseBones> twist;
    std::array<std::shared_ptr<render::TransNode>, 4> body;
    // TBodyRot's entries for the root and each spine bone, by index; none where it has none.
    std::optional<maths::Quaternion> rootBind;
    std::vector<std::optional<maths::Quaternion>> spineBind;
    // The names of the pose bones present, for the answered positions.
    std::shared_ptr<const PosePositions::Names> poseNames;
  };
  const Bones& ResolvedBones();

  enum class Degenerate : std::uint8_t { Direction = 1, BodyFrame = 2, ElbowAxis = 4, Points = 8 };
  // Logs the warning of that kind the first time only.
  void WarnOnce(Degenerate kind, const std::string& text);

 private:
  void CorrectArm(int upper, bool isLeft);
  void ResolveBindRotations();
  void ClearColliders();
  void AddCapsule(const std::string& name, const tamrixcore::NodePtr& carrier, float height, float radius,
                  int axis, const maths::vector3& centre);
  bool TakeElbowAxes();

  Bones bones_;
  bool bonesResolved_ = false;
  bool elbowAxesTaken_ = false;
  std::uint8_t warned_ = 0;
};

}  // namespace glimmora::avatar::halvine3d
