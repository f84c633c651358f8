#pragma once
// TransformComponent: a node's local position, rotation and scale, and its world transform composed
// with the transforms of the node's ancestors (an ancestor without a transform counts as identity).
// World values are computed when asked, so moving a parent moves its children at once. A transform on
// a node keeps its parent transform, its world matrix and its world rotation, composed from the
// cached values of its parent: a change of the tree drops every cache of the tree (its counter
// moves), a change of a local value drops those of the transform and of the transforms below it,
// and nothing else. Dropping stops at a transform whose caches are dropped already (those below it
// are then too), so a frame that sets many transforms before it reads any walks each subtree once,
// and one that sets and reads bone by bone, as a skeleton is posed, composes each bone from its
// parent instead of from the top of the tree.
#include <cstdint>
#include <optional>

#include "maths/maths.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class TransformComponent : public UnsteppedComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TransformComponent(const std::shared_ptr<Node>& host) : UnsteppedComponent(CT_TRANSFORM, host) {}
  // A transform for the host node, made in its scene's transform blocks (Scene::TransformBlocks)
  // when it has a scene.
  static std::shared_ptr<TransformComponent> Make(const std::shared_ptr<Node>& host);

  const maths::vector3& GetLocalPosition() const { return position_; }
  const maths::Quaternion& GetLocalRotation() const { return rotation_; }
  const maths::vector3& GetLocalScale() const { return scale_; }
  void SetLocalPosition(const maths::vector3& p);
  void SetLocalRotation(const maths::Quaternion& q);
  void SetLocalScale(const maths::vector3& s);
  // LocalEularAngle: the local rotation as Euler angles in radians (x, y, z; the rotation is the
  // quaternion of the three angles, maths::Quaternion(angles)). Angles set are read back as set;
  // a rotation set any other way reads as its own angles.
  maths::vector3 GetLocalEularAngle() const;
  void SetLocalEularAngle(const maths::vector3& radians);

  // Translation * rotation * scale.
  maths::Matrix44 GetLocalTransform() const;
  // The parent's world transform times the local one.
  maths::Matrix44 GetWorldTransform() const;
  // The world transform of the nearest ancestor with a transform, or identity.
  maths::Matrix44 GetParentWorldTransform() const;

  maths::vector3 GetWorldPosition() const;
  maths::Quaternion GetWorldRotation() const;
  maths::vector3 GetWorldScale() const;
  // Sets the local values so that the world value becomes the given one. A world rotation is solved
  // from the parent's world rotation as held, and this transform's own world rotation is composed from
  // it at once (what a read would compose), so a chain set from the top down composes each level once.
  void SetWorldPosition(const maths::vector3& p);
  void SetWorldRotation(const maths::Quaternion& q);
  // The parents' scale taken out along each axis (an axis the parents flatten keeps the given value).
  void SetWorldScale(const maths::vector3& s);

  // Whether the node follows its parents (true by default). The physics world turns it off for the
  // node of a dynamic body that joins its simulation and, while it is off, holds that node where the
  // body is by setting its world pose at every step (physics_world.h); turning it on gives the node
  // back to its parents from where it stands.
  void SetInherit(bool inherit) { inherit_ = inherit; }
  bool GetInherit() const { return inherit_; }

 private:
  friend class Node;
  // The caches a local value takes part in: the world matrix always, the world rotation for a rotation.
  enum Caches : unsigned { kWorldMatrix = 1, kWorldRotation = 2 };
  void Changed(unsigned caches) const;
  void ForgetCaches() const { parentVersion_ = worldVersion_ = rotationVersion_ = 0; }
  // Drops the given caches of this transform and of every transform below its node.
  void DropCachesBelow(const Node& host, unsigned caches) const;
  // The nearest ancestor's transform, kept until the tree changes (the node on which it lies).
  const TransformComponent* CachedParent(const Node& host) const;
  // The world matrix and world rotation of a transform on a node, composed down from the nearest
  // ancestor whose cache holds.
  const maths::Matrix44& CachedWorldTransform(const Node& host) const;
  const maths::Quaternion& CachedWorldRotation(const Node& host) const;
  maths::Quaternion ParentWorldRotation() const;

  // The local values first, beside the component's tree counters and store slot that every change
  // of them reaches: a frame that moves many transforms reads few lines of each.
  maths::vector3 position_{0.0f};
  maths::Quaternion rotation_{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector3 scale_{1.0f};
  std::optional<maths::vector3> eularAngle_;  // the angles last set, while the rotation is theirs
  // The tree counter each cache was built at; 0 once dropped.
  mutable std::uint64_t parentVersion_ = 0, worldVersion_ = 0, rotationVersion_ = 0;
  mutable const TransformComponent* parent_ = nullptr;
  mutable maths::Matrix44 world_{1.0f};
  mutable maths::Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  bool inherit_ = true;
};

// Translation * rotation * scale: a transform's local matrix, as the scene's store composes it too.
maths::Matrix44 LocalMatrix(const maths::vector3& position, const maths::Quaternion& rotation,
                            const maths::vector3& scale);
// above * LocalMatrix(position, rotation, scale): a world matrix composed from its parent's.
maths::Matrix44 ComposedWithLocal(const maths::Matrix44& above, const maths::vector3& position,
                                  const maths::Quaternion& rotation, const maths::vector3& scale);

// The world transform of a component's node: that of the node's transform, identity without one.
maths::Matrix44 WorldTransformOf(const IComponent& component);

}  // namespace glimmora::tamrixcore
