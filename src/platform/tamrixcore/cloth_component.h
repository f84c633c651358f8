#pragma once
// ClothComponent (CT_CLOTH): the vertices of a skinned mesh node simulated as cloth, a position-based
// cloth of ours. It sits on the node of a mesh-file render; each frame the mesh's deformation
// (mesh_deformation.h) hands it the skinned positions, which it steps towards and answers in their
// place, so the render draws the cloth.
//
// A step of dt seconds, in world space (metres; the skinned positions taken through the node's world
// transform and the answer brought back through its inverse), for every vertex i with its skinned
// position t_i, its position p_i and its velocity v_i:
//   1. v_i += g dt (g = Gravity, (0, -9.8, 0) at first); each component of v_i times (1 - the damping
//      of that axis), the damping clamped to 0..1; x_i = p_i + v_i dt;
//   2. pose match: x_i += k (t_i - x_i), k the pose-match stiffness clamped to 0..1 (1: on its skinned
//      position; 0: free within the maximum distance);
//   3. kIterations times: each added capsule pushes x_i out onto its surface (radius r, the segment
//      between its half-sphere centres); with self-collision on, every two vertices closer than the
//      self-collision distance d are moved apart, each half the shortfall, along the line between them;
//   4. the maximum distance D: x_i is brought back within D of t_i (the one constraint that always
//      holds after a step: where a capsule reaches further than D from the skinned position, the
//      vertex ends inside it);
//   5. v_i = (x_i - p_i) / dt, p_i = x_i.
// The first step (and a step whose vertex count differs from the last) starts from the skinned
// positions at rest. Before Initialize the cloth answers the skinned positions unchanged. A capsule is
// a node carrying a rigid body or shape collider whose collision shape is a capsule (the body found when
// it is added; one whose shape is no capsule any more is passed over): its centre, axis
// (the axis code's local axis) and lengths are taken through that node's world transform at every
// step (its lengths scaled by the transform's scale along the axis). The mesh deformation steps the
// cloth once per drawn frame (each scene's draw), by kStep whatever the frame time.
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/engine_constants.h"
#include "platform/tamrixcore/engine_type.h"
#include "value/class_table_fwd.h"

namespace glimmora::tamrixcore {

class Node;
class RigidBodyComponent;

// The cloth's component type, registered by tamrixcore's installation (InstallClothComponent).
inline constexpr ComponentType CT_CLOTH = static_cast<ComponentType>(185);

class ClothComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  static constexpr double kStep = 1.0 / 30.0;
  static constexpr int kIterations = 4;

  explicit ClothComponent(const std::shared_ptr<Node>& host);

  // The node's capsule collides with the cloth from the next step on; false, logged, and nothing
  // added, for a node without a capsule body or one added already.
  bool AddCapsule(const std::shared_ptr<Node>& node);
  // Starts the simulation: false, logged, on a node without a render (a mesh-file render's deformation
  // steps it).
  bool Initialize();
  void SetSelfCollision(bool on) { selfCollision_ = on; }
  // Distances in metres; negative ones are refused (logged).
  bool SetSelfCollisionDistance(float distance);
  bool SetMaxDistance(float distance);
  void SetPoseMatchStiffness(float stiffness) { stiffness_ = stiffness; }
  void SetDamping(const maths::vector3& damping) { damping_ = damping; }
  void SetGravity(const maths::vector3& gravity) { gravity_ = gravity; }

  // One step towards the skinned positions (three floats a vertex in the node's space), written over
  // them with the cloth's positions.
  void Step(std::vector<float>& positions, double dt = kStep);

  bool IsInitialized() const { return initialized_; }
  bool SelfCollision() const { return selfCollision_; }
  float SelfCollisionDistance() const { return selfDistance_; }
  float MaxDistance() const { return maxDistance_; }
  float PoseMatchStiffness() const { return stiffness_; }
  const maths::vector3& Damping() const { return damping_; }
  std::size_t CapsuleCount() const { return capsules_.size(); }
  // The vertices' world positions after the last step.
  const std::vector<maths::vector3>& Particles() const { return positions_; }

 private:
  struct WorldCapsule {
    maths::vector3 a, b;
    float radius;
  };
  void Capsules(std::vector<WorldCapsule>& out) const;
  void Collide(std::vector<maths::vector3>& x, const std::vector<WorldCapsule>& capsules) const;
  void SeparateVertices(std::vector<maths::vector3>& x) const;

  std::vector<std::weak_ptr<RigidBodyComponent>> capsules_;  // the added nodes' capsule bodies
  bool initialized_ = false;
  bool selfCollision_ = false;
  float selfDistance_ = 0.0f;
  float maxDistance_ = 1.0f;
  float stiffness_ = 1.0f;
  maths::vector3 damping_{0.0f};
  maths::vector3 gravity_{0.0f, -9.8f, 0.0f};
  std::vector<maths::vector3> positions_, velocities_;
  // Buffers of a step, kept from step to step.
  std::vector<maths::vector3> target_, next_;
  std::vector<WorldCapsule> capsulesWorld_;
};

// Registers CT_CLOTH in the current runtime, its class with its operations in `classes`.
void InstallClothComponent(value::ClassTable& classes);

}  // namespace glimmora::tamrixcore
