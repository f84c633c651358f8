#pragma once
// RigidBodyComponent and SpringJointComponent: what the physics of a node carries. There is no
// physics simulation in the stand-in: the contacts of an update are what the host or a test feeds
// with SetCollisionInfo, and the scene's update hands them on unchanged.
#include <memory>
#include <vector>

#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/vertex_stream.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class RigidBodyComponent;

// A collision shape built from a render: a box of a half extent, a sphere of a radius, or a mesh.
struct CollisionShape {
  CollisionShapeType type = CST_NONE;
  maths::vector3 halfExtent{0.0f};
  float radius = 0.0f;
  VertexStreamPtr vertices;
  IndicesStreamPtr indices;
};

// One contact of this update: the other body and the contact points, in the engine's form.
class CollisionInfo : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  CollisionInfo(std::weak_ptr<RigidBodyComponent> other, value::Value points)
      : other_(std::move(other)), points_(std::move(points)) {}
  std::shared_ptr<RigidBodyComponent> GetCollisionObject() const { return other_.lock(); }
  const value::Value& GetCollisionPoints2() const { return points_; }

 private:
  std::weak_ptr<RigidBodyComponent> other_;
  value::Value points_;
};

class RigidBodyComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit RigidBodyComponent(const std::shared_ptr<Node>& host) : IComponent(CT_RIGID_BODY, host) {}

  // Sets the shape and mass; false for a negative mass.
  bool Initialize(const CollisionShape& shape, double mass);
  const CollisionShape& GetCollisionShape() const { return shape_; }

  CollisionShapeType Shape = CST_BOX;
  double Mass = 1.0;
  bool UseGravity = true;
  bool IsKinematic = false;

  const std::vector<std::shared_ptr<CollisionInfo>>& GetCollisionInfo() const { return collisions_; }
  void SetCollisionInfo(std::vector<std::shared_ptr<CollisionInfo>> contacts) {
    collisions_ = std::move(contacts);
  }

 private:
  CollisionShape shape_;
  std::vector<std::shared_ptr<CollisionInfo>> collisions_;
};

class SpringJointComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit SpringJointComponent(const std::shared_ptr<Node>& host) : IComponent(CT_SPRING_JOINT, host) {}
  // Connects to another node, optionally at an anchor; false for an absent node.
  bool Connect(const std::shared_ptr<Node>& other, const maths::vector3& anchor = maths::vector3(0.0f));
  std::shared_ptr<Node> GetConnectedNode() const { return other_.lock(); }
  maths::vector3 GetAnchor() const { return anchor_; }
  double Stiffness = 10.0;
  double Damping = 0.5;

 private:
  std::weak_ptr<Node> other_;
  maths::vector3 anchor_{0.0f};
};

}  // namespace glimmora::tamrixcore
