#include "platform/tamrixcore/transform_component.h"

#include "platform/tamrixcore/component_factory.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/scene_store.h"

namespace glimmora::tamrixcore {

namespace {

constexpr maths::Quaternion kNoRotation{1.0f, 0.0f, 0.0f, 0.0f};

// The transform of the nearest ancestor that has one, found by walking the parents.
std::shared_ptr<TransformComponent> WalkToParentTransform(const TransformComponent& transform) {
  auto host = transform.GetHostNode();
  for (NodePtr n = host ? host->GetParent() : nullptr; n; n = n->GetParent()) {
    if (auto t = n->GetComponentAs<TransformComponent>(CT_TRANSFORM)) return t;
  }
  return nullptr;
}

// Pointers gathered on the stack while they are few, on the heap past that (a tree may be deep).
template <class T>
class ShortStack {
 public:
  void Push(T value) {
    if (size_ < kInline)
      inline_[size_] = value;
    else
      heap_.push_back(value);
    ++size_;
  }
  T Pop() {
    --size_;
    if (size_ < kInline) return inline_[size_];
    T value = heap_.back();
    heap_.pop_back();
    return value;
  }
  bool Empty() const { return size_ == 0; }

 private:
  static constexpr std::size_t kInline = 32;
  T inline_[kInline]{};
  std::vector<T> heap_;
  std::size_t size_ = 0;
};

// Allocates from a scene's transform blocks. Every object made through it keeps a copy (in its
// shared pointer's control block), so the blocks live as long as the last transform made in them.
template <class T>
struct BlockAllocator {
  using value_type = T;
  explicit BlockAllocator(std::shared_ptr<std::pmr::memory_resource> blocks) : blocks(std::move(blocks)) {}
  template <class U>
  BlockAllocator(const BlockAllocator<U>& other) : blocks(other.blocks) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(blocks->allocate(n * sizeof(T), alignof(T))); }
  void deallocate(T* p, std::size_t n) { blocks->deallocate(p, n * sizeof(T), alignof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>& other) const {
    return blocks == other.blocks;
  }
  std::shared_ptr<std::pmr::memory_resource> blocks;
};

}  // namespace

std::shared_ptr<TransformComponent> TransformComponent::Make(const std::shared_ptr<Node>& host) {
  const ScenePtr scene = host ? host->GetHostScene() : nullptr;
  if (!scene || !scene->TransformBlocks()) return std::make_shared<TransformComponent>(host);
  return std::allocate_shared<TransformComponent>(
      BlockAllocator<TransformComponent>(scene->TransformBlocks()), host);
}

const value::NativeTypeRecord& TransformComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("TransformComponent", &IComponent::Type(), ComponentFactory(CT_TRANSFORM));
  return *record;
}

void TransformComponent::Changed(unsigned caches) const {
  SceneVersions* versions = TreeVersions();
  if (!versions) return;
  versions->TransformChanged();
  if (versions->store) versions->store->TransformMoved(*this);
  if (const Node* host = HostNode()) DropCachesBelow(*host, caches);
}

// A cache holds only where the caches of every transform above it hold, so a transform whose caches
// are dropped already has none below it either: the walk stops there.
void TransformComponent::DropCachesBelow(const Node& host, unsigned caches) const {
  const std::uint64_t tree = host.Versions()->tree;
  const auto drop = [tree, caches](const TransformComponent& t) {
    const bool held = ((caches & kWorldMatrix) && t.worldVersion_ == tree) ||
                      ((caches & kWorldRotation) && t.rotationVersion_ == tree);
    if (caches & kWorldMatrix) t.worldVersion_ = 0;
    if (caches & kWorldRotation) t.rotationVersion_ = 0;
    return held;
  };
  if (!drop(*this)) return;
  ShortStack<const Node*> below;
  below.Push(&host);
  while (!below.Empty()) {
    const Node* node = below.Pop();
    for (const NodePtr& child : node->GetChildrens()) {
      if (const TransformComponent* t = child->GetTransform(); t && !drop(*t)) continue;
      below.Push(child.get());
    }
  }
}

void TransformComponent::SetLocalPosition(const maths::vector3& p) {
  position_ = p;
  Changed(kWorldMatrix);
}

maths::vector3 TransformComponent::GetLocalEularAngle() const {
  return eularAngle_ ? *eularAngle_ : glm::eulerAngles(rotation_);
}

void TransformComponent::SetLocalEularAngle(const maths::vector3& radians) {
  SetLocalRotation(maths::Quaternion(radians));
  eularAngle_ = radians;
}

void TransformComponent::SetLocalRotation(const maths::Quaternion& q) {
  eularAngle_.reset();
  rotation_ = glm::normalize(q);
  Changed(kWorldMatrix | kWorldRotation);
}

void TransformComponent::SetLocalScale(const maths::vector3& s) {
  scale_ = s;
  Changed(kWorldMatrix);
}

// The rotation's columns scaled, the position last: what translating, turning and scaling the
// identity in turn gives, without the products by its zeros.
maths::Matrix44 LocalMatrix(const maths::vector3& position, const maths::Quaternion& rotation,
                            const maths::vector3& scale) {
  const maths::Matrix33 turn = glm::mat3_cast(rotation);
  return maths::Matrix44(maths::vector4(turn[0] * scale.x, 0.0f), maths::vector4(turn[1] * scale.y, 0.0f),
                         maths::vector4(turn[2] * scale.z, 0.0f), maths::vector4(position, 1.0f));
}

// The full product's sums in their order, less the terms of the local matrix's last row: those are
// zeros but for its corner, a one.
maths::Matrix44 ComposedWithLocal(const maths::Matrix44& above, const maths::vector3& position,
                                  const maths::Quaternion& rotation, const maths::vector3& scale) {
  const maths::Matrix44 local = LocalMatrix(position, rotation, scale);
  maths::Matrix44 out;
  for (int c = 0; c < 3; ++c)
    out[c] = above[0] * local[c][0] + above[1] * local[c][1] + above[2] * local[c][2];
  out[3] = above[0] * local[3][0] + above[1] * local[3][1] + above[2] * local[3][2] + above[3];
  return out;
}

maths::Matrix44 TransformComponent::GetLocalTransform() const {
  return LocalMatrix(position_, rotation_, scale_);
}

const TransformComponent* TransformComponent::CachedParent(const Node& host) const {
  const std::uint64_t tree = host.Versions()->tree;
  if (parentVersion_ == tree) return parent_;
  parent_ = nullptr;
  for (NodePtr n = host.GetParent(); n; n = n->GetParent()) {
    if (const TransformComponent* t = n->GetTransform()) {
      parent_ = t;
      break;
    }
  }
  parentVersion_ = tree;
  return parent_;
}

// The stale transforms from this one up to the nearest ancestor whose cache holds, then each composed
// from the one above it (the identity above the top), from the top down.
const maths::Matrix44& TransformComponent::CachedWorldTransform(const Node& host) const {
  const std::uint64_t tree = host.Versions()->tree;
  if (worldVersion_ == tree) return world_;
  ShortStack<const TransformComponent*> stale;
  const maths::Matrix44 identity(1.0f);
  const maths::Matrix44* above = &identity;
  for (const TransformComponent* t = this;;) {
    stale.Push(t);
    const TransformComponent* parent = t->CachedParent(*t->HostNode());
    if (!parent) break;
    if (parent->worldVersion_ == tree) {
      above = &parent->world_;
      break;
    }
    t = parent;
  }
  while (!stale.Empty()) {
    const TransformComponent* t = stale.Pop();
    t->world_ = ComposedWithLocal(*above, t->position_, t->rotation_, t->scale_);
    t->worldVersion_ = tree;
    above = &t->world_;
  }
  return world_;
}

// As the world matrix, each level normalised.
const maths::Quaternion& TransformComponent::CachedWorldRotation(const Node& host) const {
  const std::uint64_t tree = host.Versions()->tree;
  if (rotationVersion_ == tree) return worldRotation_;
  ShortStack<const TransformComponent*> stale;
  maths::Quaternion above = kNoRotation;
  for (const TransformComponent* t = this;;) {
    stale.Push(t);
    const TransformComponent* parent = t->CachedParent(*t->HostNode());
    if (!parent) break;
    if (parent->rotationVersion_ == tree) {
      above = parent->worldRotation_;
      break;
    }
    t = parent;
  }
  while (!stale.Empty()) {
    const TransformComponent* t = stale.Pop();
    above = glm::normalize(above * t->rotation_);
    t->worldRotation_ = above;
    t->rotationVersion_ = tree;
  }
  return worldRotation_;
}

maths::Matrix44 TransformComponent::GetParentWorldTransform() const {
  const Node* host = HostNode();
  if (!host) {
    auto parent = WalkToParentTransform(*this);
    return parent ? parent->GetWorldTransform() : maths::Matrix44(1.0f);
  }
  const TransformComponent* parent = CachedParent(*host);
  return parent ? parent->CachedWorldTransform(*parent->HostNode()) : maths::Matrix44(1.0f);
}

maths::Matrix44 TransformComponent::GetWorldTransform() const {
  const Node* host = HostNode();
  if (!host) return GetParentWorldTransform() * GetLocalTransform();
  return CachedWorldTransform(*host);
}

maths::vector3 TransformComponent::GetWorldPosition() const {
  return maths::vector3(GetWorldTransform()[3]);
}

maths::Quaternion TransformComponent::ParentWorldRotation() const {
  const Node* host = HostNode();
  if (!host) {
    auto parent = WalkToParentTransform(*this);
    return parent ? parent->GetWorldRotation() : kNoRotation;
  }
  const TransformComponent* parent = CachedParent(*host);
  return parent ? parent->CachedWorldRotation(*parent->HostNode()) : kNoRotation;
}

maths::Quaternion TransformComponent::GetWorldRotation() const {
  const Node* host = HostNode();
  if (!host) return glm::normalize(ParentWorldRotation() * rotation_);
  return CachedWorldRotation(*host);
}

maths::vector3 TransformComponent::GetWorldScale() const {
  const maths::Matrix44 m = GetWorldTransform();
  return {glm::length(maths::vector3(m[0])), glm::length(maths::vector3(m[1])),
          glm::length(maths::vector3(m[2]))};
}

void TransformComponent::SetWorldPosition(const maths::vector3& p) {
  SetLocalPosition(maths::vector3(glm::inverse(GetParentWorldTransform()) * maths::vector4(p, 1.0f)));
}

void TransformComponent::SetWorldScale(const maths::vector3& s) {
  const maths::Matrix44 parent = GetParentWorldTransform();
  maths::vector3 local = s;
  for (int axis = 0; axis < 3; ++axis) {
    const float parentScale = glm::length(maths::vector3(parent[axis]));
    if (parentScale != 0.0f) local[axis] = s[axis] / parentScale;
  }
  SetLocalScale(local);
}

// World rotations are normalised as they are composed, so the parent's is turned back by its
// conjugate. On a node, the parent's world rotation comes from its cache, and this transform's own is
// then composed from it at once, as a read would compose it (those below are dropped as by any change).
void TransformComponent::SetWorldRotation(const maths::Quaternion& q) {
  eularAngle_.reset();
  const Node* host = HostNode();
  if (!host) {
    rotation_ = glm::normalize(glm::conjugate(ParentWorldRotation()) * q);
    Changed(kWorldMatrix | kWorldRotation);
    return;
  }
  const TransformComponent* parent = CachedParent(*host);
  const maths::Quaternion above = parent ? parent->CachedWorldRotation(*parent->HostNode()) : kNoRotation;
  rotation_ = glm::normalize(glm::conjugate(above) * q);
  Changed(kWorldMatrix | kWorldRotation);
  worldRotation_ = glm::normalize(above * rotation_);
  rotationVersion_ = host->Versions()->tree;
}

maths::Matrix44 WorldTransformOf(const IComponent& component) {
  const Node* node = component.HostNode();
  const TransformComponent* transform = node ? node->GetTransform() : nullptr;
  if (transform) return transform->GetWorldTransform();
  if (node) return maths::Matrix44(1.0f);
  auto host = component.GetHostNode();  // a component taken off its node: as the node says
  auto found = host ? host->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
  return found ? found->GetWorldTransform() : maths::Matrix44(1.0f);
}

}  // namespace glimmora::tamrixcore
