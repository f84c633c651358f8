#pragma once
// IPhysicSystem: the physics of one scene as a page drives it (the scene's PhysicsWorld): its scale
// and gravity, its steps, and the physics debug view.
//
// The debug view: after every step the outlines of the bodies whose debug drawing is on
// (RigidBodyComponent::EnableDebug) are drawn as lines by a node of the system's own in the scene
// (named kDebugNodeName, at the origin, never culled), with "comm:documents/material/flatcolor.material"
// in kDebugColor; every camera of the scene that draws the node's sequence and layer draws them.
// The node is made at the first step that has lines and deleted with the system.
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/node.h"

namespace glimmora::tamrixcore {

class PhysicsWorld;
class RenderComponent;
class Scene;

class IPhysicSystem {
 public:
  static constexpr const char* kDebugNodeName = "PhysicsDebugView";
  static constexpr const char* kDebugMaterial = "comm:documents/material/flatcolor.material";
  static inline const maths::vector4 kDebugColor{0.0f, 1.0f, 0.0f, 1.0f};

  explicit IPhysicSystem(const std::shared_ptr<Scene>& scene);
  ~IPhysicSystem();
  IPhysicSystem(const IPhysicSystem&) = delete;
  IPhysicSystem& operator=(const IPhysicSystem&) = delete;

  // PhysicsWorld::SetGlobalScale, SetGravity; false or nothing once the scene is gone.
  bool SetGlobalScale(double scale);
  void SetGravity(const maths::vector3& gravity);
  // PhysicsWorld::Update, then the debug view is drawn anew; 0 once the scene is gone.
  int Update(double frameTime, int maxSubSteps, double fixedStep);

  // The scene's world (null once the scene is gone) and the debug view's node (null before it has
  // drawn).
  std::shared_ptr<PhysicsWorld> World() const;
  const NodePtr& DebugNode() const { return debugNode_; }

 private:
  void DrawDebugView(PhysicsWorld& world);

  std::weak_ptr<Scene> scene_;
  NodePtr debugNode_;
  std::shared_ptr<RenderComponent> debugRender_;
  std::vector<maths::vector3> lines_;  // the last view's lines, their storage kept from step to step
};

}  // namespace glimmora::tamrixcore
