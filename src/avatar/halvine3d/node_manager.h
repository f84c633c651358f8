#pragma once
// NodeManager: the assembled avatar (the facade's GetNodeMgr). It collects what the loaders build, one
// item parent node per item type under one avatar root, the exclusions between items, the skeleton
// node and the pose node, the soft bodies and the meshes that carry expressions, and turns the
// per-frame update events into pose fitting, inverse kinematics, collider reaction, physics stepping
// and expression driving.
//
// Reactions (each reads its event's list by position):
//   OnCreateMeshNode {item type, exclusion list or nothing, item parent node} -> ChangeMeshNode
//   OnCreateMeshNodeFinished -> ChangeMeshNodeFinished
//   OnCreateSkeletonFinished {has scale, skeleton node, pose node or nothing} -> SkeletonLoaded
//   OnCreatePhysicsFinished (the soft body) -> BulletLoaded
//   OnCreateBlendshapeNode {mesh node} -> BlendshapeNodeCreated
//   OnUpdate {frame time} -> Update
//   OnUpdatePOSE {frame time, 14 joint positions, camera translation, camera rotation} -> UpdatePose
//   OnUpdateIK {camera translation, camera rotation, scores} -> UpdateIK
//   OnUpdateCL {} -> UpdateCL
//   OnUpdateExpression {frame time, head posture or nothing, expression record or nothing}
//       -> UpdateExpression
// A joint position is a vector3 or a list of three numbers, in the order of the skeleton's
// `bonenames`; the camera translation (a vector3 or three numbers) is in thousandths of a scene unit
// (the fitting skeleton places its root at one thousandth of it). A head posture is a record whose
// `rotation` (a quaternion) is the head's world rotation; the expression record is what
// EmojiValue makes.
//
// The avatar root `parentNode` and the expression root are two transform nodes made on first use (the
// first event heard, or the first read of either), in the default scene of that moment, so that the
// items, which the mesh loader makes in the default scene of their load, can be attached below them.
// Items accumulate, one per type; soft bodies and expression nodes only accumulate. The manager does
// not hear "OnReleaseResource"; ReleaseResource (run by no event) empties the item map and forgets the
// skeleton nodes, the neck and the avatar root (the nodes stay in their scene, whose owner releases
// them): the next item hangs below a new root.
//
// Bad input is refused, logged, and changes nothing: an item without a text type, a skeleton list
// without a skeleton node, a pose of fewer than 14 positions or with a position that is not three
// numbers, a soft body that is no soft body. Before a skeleton arrives the pose, inverse-kinematics
// and collider updates do nothing, and the expression update only drives the expression nodes.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/model/skeleton_node.h"
#include "avatar/halvine3d/model/skined_render_node.h"
#include "avatar/halvine3d/receivers.h"
#include "maths/maths.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "render/nodes/trans_node.h"
#include "value/class_table_fwd.h"
#include "value/native_object.h"
#include "value/native_type_record.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class NodeManager : public Receiver, public value::NativeObject {
 public:
  // The joint the head posture turns.
  static constexpr std::string_view kNeckJoint = "m_avg_Neck";
  // The physics step of every frame: one 1/30 s frame in fixed sub-steps of 1/300 s, at most 20.
  static constexpr double kTimeStep = 1.0 / 30.0;
  static constexpr int kMaxSubSteps = 20;
  static constexpr double kFixedStep = 1.0 / 300.0;
  // The inverse-kinematics bounds of every frame: error 0.2, at most 5 iterations.
  static constexpr double kErrorBound = 0.2;
  static constexpr int kIterations = 5;

  // The events in the order of the table above.
  void Register(EventObserver& observer) override;

  // The skeleton node (absent until a skeleton is loaded) and the pose node (absent without inverse
  // kinematics).
  std::shared_ptr<SkeletonNode> skeletonNode;
  std::shared_ptr<SkeletonNode> skeletonNodePose;

  // The avatar root: every item parent node hangs below it; callers may move or turn it.
  const std::shared_ptr<render::TransNode>& parentNode() const;
  // The root of the expression nodes.
  const std::shared_ptr<render::TransNode>& expressionRoot() const;
  // Item type -> the item parent node loaded for it now.
  const std::map<std::string, std::shared_ptr<SkinedRenderNode>>& items() const { return items_; }
  // Item type -> the exclusion list last given for it.
  const std::map<std::string, std::vector<std::string>>& exclusions() const { return exclusions_; }
  // The meshes that carry a blend-shape or morph component, in announcement order.
  const std::vector<MeshNodePtr>& expressionNodes() const { return expressionNodes_; }
  // The skeleton node's joint "m_avg_Neck"; absent without a skeleton or without that joint.
  const std::shared_ptr<render::TransNode>& neckJoint() const { return neck_; }

  // The operations the events run.
  // Hides the item of that type loaded before (it stays attached), stores and attaches the new one,
  // stores the exclusion list when one is given (the type keeps its earlier list otherwise) and shows
  // the new item.
  void ChangeMeshNode(const std::string& itemType, const std::optional<std::vector<std::string>>& exclusion,
                      const std::shared_ptr<SkinedRenderNode>& parent);
  // Hides every item one of whose excluded types is loaded; never shows anything.
  void ChangeMeshNodeFinished();
  // Keeps both nodes, binds every loaded item's meshes to the skeleton node's skeleton with the
  // has-scale flag, and finds the neck joint. False, logged, without a skeleton node.
  bool SkeletonLoaded(bool hasScale, const std::shared_ptr<SkeletonNode>& skeleton,
                      const std::shared_ptr<SkeletonNode>& pose);
  // Appends a soft body; false, logged, for a value that is no soft body.
  bool BulletLoaded(const value::Value& softBody);
  // Appends the mesh to the expression nodes and attaches it below the expression root.
  void BlendshapeNodeCreated(const MeshNodePtr& mesh);
  // Steps the default scene's physics world by (kTimeStep, kMaxSubSteps, kFixedStep), whatever the
  // frame time, then runs `update` of every soft body in load order.
  void Update(double frameTime);
  // The pose node fits itself to the points, or without one the skeleton node does and corrects its
  // arms' twist; then the skeleton node copies its pose bones' rotations to its twist bones. False,
  // logged, for fewer than 14 points; false without a skeleton.
  bool UpdatePose(double frameTime, const std::vector<maths::vector3>& points,
                  const std::optional<maths::vector3>& cameraT, const std::optional<maths::vector3>& cameraR);
  // With a pose node: the skeleton node solves towards the pose node's targets and root rotation
  // (kErrorBound, kIterations). Answers whether it ran.
  bool UpdateIK(const std::optional<maths::vector3>& cameraT, const std::optional<maths::vector3>& cameraR,
                const std::vector<double>& scores);
  // The collision records of the default scene's world to the pose node, else the skeleton node.
  void UpdateCL();
  // Sets the neck's world rotation to the posture's rotation when both exist, then hands the record to
  // every expression node in order.
  void UpdateExpression(double frameTime, const std::optional<maths::Quaternion>& postureRotation,
                        const value::Value& data);

  // Sub-node n (from 1, in the order of the item's Meshes) of the item loaded for the type; none for a
  // type never loaded or an n outside the item's meshes.
  std::shared_ptr<render::RenderNode> GetMeshNode(const std::string& itemType, int n) const;
  // The soft bodies, in load order, as the loader announced them.
  const value::Values& GetSoftbodies() const { return softBodies_; }
  void ReleaseResource();

  // The skeleton node or the pose node as a value, the same value at every read; none for another node.
  value::Value SkeletonValue(const std::shared_ptr<SkeletonNode>& node) const;

  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }

 private:
  void OnCreateMeshNode(const value::Values& payload);
  void OnCreateMeshNodeFinished(const value::Values& payload);
  void OnCreateSkeletonFinished(const value::Values& payload);
  void OnCreatePhysicsFinished(const value::Values& payload);
  void OnCreateBlendshapeNode(const value::Values& payload);
  void OnUpdate(const value::Values& payload);
  void OnUpdatePose(const value::Values& payload);
  void OnUpdateIK(const value::Values& payload);
  void OnUpdateCL(const value::Values& payload);
  void OnUpdateExpression(const value::Values& payload);
  mutable std::shared_ptr<render::TransNode> parentNode_;
  mutable std::shared_ptr<render::TransNode> expressionRoot_;
  std::map<std::string, std::shared_ptr<SkinedRenderNode>> items_;
  std::map<std::string, std::vector<std::string>> exclusions_;
  value::Values softBodies_;
  std::vector<MeshNodePtr> expressionNodes_;
  std::shared_ptr<render::TransNode> neck_;
  value::Value skeletonValue_, poseValue_;
  // The frame's points and scores, read into buffers kept from frame to frame.
  std::vector<maths::vector3> points_;
  std::vector<double> scores_;
};

// The node manager a value carries (GetNodeMgr's answer); null for any other value.
std::shared_ptr<NodeManager> NodeManagerOf(const value::Value& v);
// The node manager's script class: the members parentNode, skeletonNode and skeletonNodePose (read
// only) and the operations GetMeshNode(type, n), GetSoftbodies() and ReleaseResource().
void DescribeNodeManagerClass(value::ClassTable& classes);

}  // namespace glimmora::avatar::halvine3d
