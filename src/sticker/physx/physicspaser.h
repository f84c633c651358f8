#pragma once
// physicspaser: the physics of a mini-game's skinned head model, as the model's physics file
// describes it: rigid bodies (boxes or capsules) on named nodes of the model's skeleton or on the
// head node, joined by spring joints and configurable joints. They simulate in the physics world of
// the default scene. Built switched off; the behaviour tree switches it on and off
// (EnablePhysics, DisablePhysics), and a change in the number of faces restarts the motion
// (OnHeadIndexChange).
//
// The physics file (JSON):
//   cull          true: the model is filed in the Output layer, otherwise in the Sticker layer
//   rigidBody     the bodies, in order; a body's place from 1 is its index for the joints:
//                 joint ("head" for the head node, else a skeleton node's name), shape (1 box,
//                 2 capsule, else the default shape), size (box: half extents x, y, z; capsule:
//                 radius, height), kinematic (set when given)
//   springJoint   jointA, jointB, stiffLinear, stiffAngular, dampingLinear, dampingAngular,
//                 LinearLow, LinearHigh, AngularLow, AngularHigh (three numbers each)
//   configJoint   jointA, jointB, LinearLow, LinearHigh, AngularLow, AngularHigh
// The joint lies on body jointA's node and connects body jointB. Numbers pass to the bodies and
// joints unchanged (physics_components.h gives their units).
//
// What the file gets wrong is logged and left out: an unreadable file builds nothing; a body whose
// node cannot be found (an unknown name, a model without a skeleton) is skipped and its index stays
// empty; a joint with an index outside the bodies, onto a skipped body, or without one of its
// three-number arrays is skipped; a box or capsule without its sizes keeps the default shape.
#include <memory>
#include <string>
#include <vector>

#include "behaviortree/effect/resources.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "render/model/model_node.h"
#include "render/nodes/trans_node.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::sticker {

class physicspaser : public behaviortree::effect::PhysicsSet {
 public:
  static constexpr const char* kDebugMaterial = "comm:documents/material/lightingonly.material";
  static constexpr const char* kDebugMesh = "comm:documents/model/cube.mesh";
  static constexpr float kDebugScale = 0.02f;

  // Reads the file and builds the bodies and joints, switched off.
  physicspaser(runtime::Runtime& runtime, const std::string& phyxConfigPath,
               std::shared_ptr<render::ModelNode> model, std::shared_ptr<render::TransNode> headnode);

  // "head": the head node; another name: the skeleton node's descendant of that name; nothing
  // without a model or a skeleton.
  tamrixcore::NodePtr findNode(const std::string& name) const;
  // On from the model's first frame: the animation back to frame 0, every body colliding and
  // simulating with no motion. Nothing when on already.
  void EnablePhysics() override;
  // Off: the bodies stop. When off already, the bodies' nodes follow their parents again.
  void DisablePhysics() override;
  // When on: off and on again, and "reset motion!" on the standard output.
  void OnHeadIndexChange() override;
  // Hangs a small lit cube from the node, for display.
  void AttachDebugRender(const tamrixcore::NodePtr& joint);
  void ReleaseResource() {}

  std::shared_ptr<render::ModelNode> model;
  std::shared_ptr<render::TransNode> headnode;
  value::Value phyxConfig;
  std::vector<std::shared_ptr<tamrixcore::RigidBodyComponent>> rigidBodies;
  // The spring joints first, then the configurable joints, each in file order.
  std::vector<std::shared_ptr<tamrixcore::JointComponent>> joints;
  bool isenable = false;
  std::vector<std::shared_ptr<tamrixcore::RenderComponent>> renders;
  std::vector<tamrixcore::NodePtr> nodes;
  std::vector<std::shared_ptr<tamrixcore::TransformComponent>> trans;

 private:
  void SetupPhysxToModel(const std::string& phyxConfigPath);
  void MakeBody(const value::Value& entry, std::size_t index);
  void MakeJoint(const value::Value& entry, tamrixcore::ComponentType type, const char* kind);

  runtime::Runtime& runtime_;
  // The node of each body by its index (from 1; null where the body was skipped).
  std::vector<tamrixcore::NodePtr> bodyNodes_;
};

}  // namespace glimmora::sticker
