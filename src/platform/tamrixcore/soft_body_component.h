#pragma once
// SoftBodyComponent: a soft body in the physics world of its node's scene (physics_world.h), made
// from a mesh collision shape (its vertices in the node's space, its triangles from the index
// stream) and a total mass: one simulated point per vertex, one link per triangle edge, the mass
// spread over the points. It is stepped with the world's rigid bodies, collides with them as its
// collision group and mask allow, and can be anchored to rigid bodies (AppendAnchor): an anchored
// point is pulled towards where it lay on its body when it was anchored, by the anchor's strength.
//
// The parameters follow Bullet's soft-body model: the collision margin (SetMagin), dynamic friction
// (kDF), kinetic contact hardness (kKHR), position solver iterations, linear stiffness of the links,
// collision clusters, pose matching (the points are drawn to the rest shape's best rigid fit, by
// kMT) and volume conservation (kVC). Until Init, only the collision group and mask can be set; the
// other setters log that there is no soft body yet and do nothing.
//
// The points are in the world (scene units); SetVertexDataToVertexStream writes them back into a
// vertex stream in the node's space, with their normals, in vertex order.
#include <cstdint>
#include <memory>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/class_table_fwd.h"

namespace glimmora::tamrixcore {

class PhysicsWorld;
struct BulletSoftBody;

class SoftBodyComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Bullet's default filter: group 1, every mask bit set.
  static constexpr int kDefaultGroup = 1;
  static constexpr int kDefaultMask = -1;

  explicit SoftBodyComponent(const std::shared_ptr<Node>& host);
  ~SoftBodyComponent() override;

  // Builds the soft body from a mesh shape (positions of three or more components, triangles as
  // index triples) with a total mass, and puts it in the world. False, logged, for a shape that is
  // not such a mesh, an index past its vertices, a mass that is not positive, a node outside a live
  // scene, or a second Init.
  bool Init(const CollisionShape& shape, double mass);
  bool IsReady() const { return bullet_ != nullptr; }

  void SetCollisionGroup(int group);
  void SetCollisionMask(int mask);
  int GetCollisionGroup() const { return group_; }
  int GetCollisionMask() const { return mask_; }

  void SetMagin(double margin);
  void SetSoftkDF(double friction);
  void SetKineticContactHardness(double hardness);
  void SetSoftPiterations(int iterations);
  void SetLinearStiffness(double stiffness);
  // Makes that many collision clusters (k-means over the points); 0 or less removes them.
  void GenerateClusters(int count);
  // The physics debug view draws the soft body's links while this is on.
  void EnableDebug() { debug_ = true; }
  void DisableDebug() { debug_ = false; }
  bool IsDebugEnabled() const { return debug_; }
  // Switches volume and pose matching and takes the present shape as the rest shape.
  void SetMatch(bool volume, bool pose);
  void SetPoseMatch(double coefficient);
  void SetVolumeConversation(double coefficient);
  // Shuffles the order in which links and faces are solved (the solver's bias evens out).
  void RandomizeConstraints();

  // Anchors point `vertex` (from 0) to the rigid body, at a strength from 0 to 1; with
  // `disableCollision` the two stop colliding. The body's simulation may be built at the next step:
  // the anchor takes hold then, where the point and the body are at that time. False, logged, for a
  // vertex past the points, an absent body, a strength that is not finite or before Init.
  bool AppendAnchor(int vertex, const std::shared_ptr<RigidBodyComponent>& body, bool disableCollision,
                    double strength);
  // Writes the points (positions, and normals where the stream has them) into the stream in the
  // node's space; false, logged, for a stream without positions or with fewer vertices.
  bool SetVertexDataToVertexStream(VertexStream& stream) const;

  // What the soft body holds now, for readers that check.
  struct Settings {
    double margin = 0.0, kDF = 0.0, kKHR = 0.0, stiffness = 0.0, kMT = 0.0, kVC = 0.0;
    int piterations = 0, clusters = 0;
    bool volumeMatching = false, poseMatching = false;
  };
  Settings GetSettings() const;
  int RandomizeCount() const { return randomized_; }
  // The collision clusters Bullet made of the last GenerateClusters (Settings::clusters is the count
  // asked for).
  int ClusterCount() const;
  struct Anchor {
    int vertex = 0;
    std::weak_ptr<RigidBodyComponent> body;
    double strength = 0.0;
    bool disableCollision = false;
    bool holding = false;  // appended to the simulation
  };
  const std::vector<Anchor>& Anchors() const { return anchors_; }
  std::size_t PointCount() const;
  // The points in the world (scene units), in vertex order; empty before Init.
  std::vector<maths::vector3> GetPointPositions() const;

  // The physics world's side: anchors whose bodies are built take hold (at every step); the anchors
  // to a body whose simulation goes (rebuilt or removed) let go, to take hold again once it is back.
  void Sync();
  void LetGoOf(const RigidBodyComponent& body);
  BulletSoftBody* Bullet() const { return bullet_.get(); }

 protected:
  void OnDestroy() override;

 private:
  bool Ready(const char* operation) const;
  void Leave();
  void Rejoin();

  int group_ = kDefaultGroup;
  int mask_ = kDefaultMask;
  bool debug_ = false;
  int randomized_ = 0;
  int clusters_ = 0;
  std::vector<Anchor> anchors_;
  std::unique_ptr<BulletSoftBody> bullet_;
  std::weak_ptr<PhysicsWorld> world_;
};

// The script operations of the soft body, the shape collider's mesh form and the inverse skinning
// (soft_body_members.cpp; the engine's types install them with the other components).
void BindSoftBodies(value::ClassTable& classes);

}  // namespace glimmora::tamrixcore
