#include "platform/tamrixcore/transform_component.h"

#include "platform/tamrixcore/component_factory.h"

#include <glm/gtc/matrix_transform.hpp>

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

void TransformComponent::Changed() const {
  SceneVersions* versions = TreeVersions();
  if (!versions) return;
  versions->TransformChanged();
  if (versions->store) versions->store->TransformMoved(*this);
}

void TransformComponent::SetLocalPosition(const maths::vector3& p) {
  position_ = p;
  Changed();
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
  Changed();
}

void TransformComponent::SetLocalScale(const maths::vector3& s) {
  scale_ = s;
  Changed();
}

maths::Matrix44 LocalMatrix(const maths::vector3& position, const maths::Quaternion& rotation,
                            const maths::vector3& scale) {
  maths::Matrix44 m = glm::translate(maths::Matrix44(1.0f), position);
  m *= glm::mat4_cast(rotation);
  return glm::scale(m, scale);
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

maths::Matrix44 TransformComponent::GetParentWorldTransform() const {
  const Node* host = HostNode();
  if (!host) {
    auto parent = WalkToParentTransform(*this);
    return parent ? parent->GetWorldTransform() : maths::Matrix44(1.0f);
  }
  const TransformComponent* parent = CachedParent(*host);
  return parent ? parent->GetWorldTransform() : maths::Matrix44(1.0f);
}

maths::Matrix44 TransformComponent::GetWorldTransform() const {
  const Node* host = HostNode();
  if (!host) return GetParentWorldTransform() * GetLocalTransform();
  const std::uint64_t version = host->Versions()->transforms;
  if (worldVersion_ == version) return world_;
  world_ = GetParentWorldTransform() * GetLocalTransform();
  worldVersion_ = version;
  return world_;
}

maths::vector3 TransformComponent::GetWorldPosition() const {
  return maths::vector3(GetWorldTransform()[3]);
}

// The ancestors' world rotations without recursion: the chain is collected nearest first, then
// composed from the top down, each level normalised as that ancestor's own GetWorldRotation would be,
// so the answer is the same to the bit.
maths::Quaternion TransformComponent::ParentWorldRotation() const {
  constexpr int kDepth = 32;
  const TransformComponent* chain[kDepth];
  int depth = 0;
  maths::Quaternion above = kNoRotation;
  for (const TransformComponent* t = this;;) {
    const Node* host = t->HostNode();
    if (!host) {
      if (auto parent = WalkToParentTransform(*t)) above = parent->GetWorldRotation();
      break;
    }
    const TransformComponent* parent = t->CachedParent(*host);
    if (!parent) break;
    if (depth == kDepth) {  // a deeper tree: the rest of the way as the ancestor answers it
      above = parent->GetWorldRotation();
      break;
    }
    chain[depth++] = parent;
    t = parent;
  }
  for (int i = depth - 1; i >= 0; --i) above = glm::normalize(above * chain[i]->rotation_);
  return above;
}

maths::Quaternion TransformComponent::GetWorldRotation() const {
  return glm::normalize(ParentWorldRotation() * rotation_);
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

void TransformComponent::SetWorldRotation(const maths::Quaternion& q) {
  eularAngle_.reset();
  rotation_ = glm::normalize(glm::inverse(ParentWorldRotation()) * q);
  Changed();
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
