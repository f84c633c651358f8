/*
 * Simulates a skinned mesh's vertices as cloth in world space and writes the result back over the
 * skinned positions. Until Initialize succeeds, Step returns at once; afterwards each Step
 * predicts from velocity and gravity, pulls towards the skinned pose, lets Collide and
 * SeparateVertices correct the prediction, then limits it and derives the new velocity. positions_
 * and velocities_ carry the state between steps, while target_, next_ and capsulesWorld_ are
 * scratch refilled each time. Capsule bodies are held weakly, so the cloth does not keep them
 * alive.
 */
#include "platform/tamrixcore/cloth_component.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "value/class_builder.h"

namespace glimmora::tamrixcore {
namespace {

bool Refuse(const std::string& why) {
  corelib::LogError("ClothComponent: " + why);
  return false;
}

// The capsule body a node carries: its shape collider, else its rigid body; none without a capsule.
std::shared_ptr<RigidBodyComponent> CapsuleBody(const Node& node) {
  // A collider of another shape does not end the search: the rigid body is still tried.
  for (ComponentType type : {CT_SHAPECOLLIDER, CT_RIGID_BODY})
    if (auto body = node.GetComponentAs<RigidBodyComponent>(type);
        body && body->GetCollisionShape().type == CST_CAPSULE)
      return body;
  return nullptr;
}

maths::vector3 Point(const maths::Matrix44& m, const maths::vector3& p) {
  return maths::vector3(m * maths::vector4(p, 1.0f));
}

}  // namespace

const value::NativeTypeRecord& ClothComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("ClothComponent", &IComponent::Type(), ComponentFactory(CT_CLOTH));
  return *record;
}

ClothComponent::ClothComponent(const std::shared_ptr<Node>& host) : IComponent(CT_CLOTH, host) {}

bool ClothComponent::AddCapsule(const std::shared_ptr<Node>& node) {
  const std::shared_ptr<RigidBodyComponent> body = node ? CapsuleBody(*node) : nullptr;
  if (!body) return Refuse("AddCapsule needs a node with a capsule collider");
  // An expired entry locks to null, which never equals the non-null body, so a dead one cannot
  // pass for a duplicate.
  for (const std::weak_ptr<RigidBodyComponent>& held : capsules_)
    if (held.lock() == body) return Refuse("the capsule of that node is added already");
  capsules_.push_back(body);
  return true;
}

bool ClothComponent::Initialize() {
  const std::shared_ptr<Node> host = GetHostNode();
  const auto render = host ? host->GetComponentAs<RenderComponent>(CT_RENDER) : nullptr;
  if (!render) return Refuse("Initialize needs a node with a render");
  initialized_ = true;
  // Emptying the state makes the next Step see a changed vertex count, so a repeated call restarts
  // the cloth from the current pose.
  positions_.clear();
  velocities_.clear();
  return true;
}

bool ClothComponent::SetSelfCollisionDistance(float distance) {
  // The negated comparison refuses NaN as well as negatives.
  if (!(distance >= 0)) return Refuse("a self-collision distance below 0 is refused");
  selfDistance_ = distance;
  return true;
}

bool ClothComponent::SetMaxDistance(float distance) {
  if (!(distance >= 0)) return Refuse("a maximum distance below 0 is refused");
  maxDistance_ = distance;
  return true;
}

void ClothComponent::Capsules(std::vector<WorldCapsule>& out) const {
  out.clear();
  for (const std::weak_ptr<RigidBodyComponent>& held : capsules_) {
    const std::shared_ptr<RigidBodyComponent> body = held.lock();
    if (!body || body->GetCollisionShape().type != CST_CAPSULE) continue;
    const CollisionShape shape = body->GetCollisionShape();
    maths::vector3 axis(0.0f);
    // Codes 1, 2 and 3 select x, y and z; the clamp keeps other codes inside the vector, so 0
    // gives x and 7 gives z.
    axis[std::clamp(shape.axis, 1, 3) - 1] = 1.0f;
    const maths::Matrix44 world = WorldTransformOf(*body);
    const maths::vector3 centre = Point(world, shape.center);
    const maths::vector3 along = maths::vector3(world * maths::vector4(axis, 0.0f));
    const float scale = glm::length(along);
    // The vector along already carries the scale, so height must not be scaled again: height 2
    // under scale 3 puts each end 3 from the centre, and a radius of 0.5 becomes 1.5.
    const maths::vector3 half = along * (0.5f * shape.height);
    out.push_back({centre - half, centre + half, shape.radius * scale});
  }
}

void ClothComponent::Collide(std::vector<maths::vector3>& x,
                             const std::vector<WorldCapsule>& capsules) const {
  for (const WorldCapsule& capsule : capsules) {
    // Locals, so that the writes to the vertices need not reload them.
    const maths::vector3 a = capsule.a, ab = capsule.b - capsule.a;
    const float radius = capsule.radius, length2 = glm::dot(ab, ab);
    // A segment of practically no length gets 0, which fixes the nearest point at a and treats the
    // capsule as a sphere instead of dividing by zero.
    const float inverse = length2 > 1e-12f ? 1.0f / length2 : 0.0f;
    for (maths::vector3& p : x) {
      const maths::vector3 nearest = a + ab * std::clamp(glm::dot(p - a, ab) * inverse, 0.0f, 1.0f);
      const maths::vector3 away = p - nearest;
      const float distance = glm::length(away);
      if (distance >= radius) continue;
      // A vertex on the segment itself has no direction away, so world +z is chosen.
      const maths::vector3 out = distance > 1e-9f ? away / distance : maths::vector3(0.0f, 0.0f, 1.0f);
      p = nearest + out * radius;
    }
  }
}

// Visits every pair, so the cost grows with the square of the vertex count. Moves apply at once
// and later pairs see them, so the result depends on vertex order.
void ClothComponent::SeparateVertices(std::vector<maths::vector3>& x) const {
  const float d = selfDistance_;
  if (!selfCollision_ || d <= 0) return;
  const std::size_t n = x.size();
  maths::vector3* v = x.data();
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i + 1; j < n; ++j) {
      const maths::vector3 between = v[j] - v[i];
      const float distance2 = glm::dot(between, between);
      if (distance2 >= d * d) continue;
      const float distance = std::sqrt(distance2);
      const maths::vector3 apart = distance > 1e-9f ? between / distance : maths::vector3(1.0f, 0.0f, 0.0f);
      // With d 0.1 and a distance of 0.04, each vertex moves 0.03, which leaves the pair's
      // midpoint in place.
      const maths::vector3 push = apart * (0.5f * (d - distance));
      v[i] -= push;
      v[j] += push;
    }
}

void ClothComponent::Step(std::vector<float>& positions, double dt) {
  if (!initialized_ || dt <= 0) return;
  const std::size_t count = positions.size() / 3;
  const maths::Matrix44 world = WorldTransformOf(*this);
  std::vector<maths::vector3>& target = target_;
  target.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    target[i] = Point(world, {positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]});
  if (positions_.size() != count) {
    positions_ = target;
    velocities_.assign(count, maths::vector3(0.0f));
  }
  const auto t = static_cast<float>(dt);
  // The share of velocity kept per step, not per second: damping 0.1 keeps 0.9 at each call
  // whatever dt is.
  const maths::vector3 keep = maths::vector3(1.0f) - glm::clamp(damping_, 0.0f, 1.0f);
  const float k = std::clamp(stiffness_, 0.0f, 1.0f);
  std::vector<maths::vector3>& x = next_;
  x.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    velocities_[i] = (velocities_[i] + gravity_ * t) * keep;
    x[i] = positions_[i] + velocities_[i] * t;
    // At k 0.25 a vertex predicted 0.4 from its target closes 0.1 of the gap.
    x[i] += (target[i] - x[i]) * k;
  }
  Capsules(capsulesWorld_);
  for (int iteration = 0; iteration < kIterations; ++iteration) {
    Collide(x, capsulesWorld_);
    SeparateVertices(x);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const maths::vector3 off = x[i] - target[i];
    const float distance = glm::length(off);
    // The limit is never negative, so a distance above it is not zero and can be divided by. Limit
    // 1 and distance 4 scale off by 0.25.
    if (distance > maxDistance_) x[i] = target[i] + off * (maxDistance_ / distance);
    // Must come before positions_ is overwritten. Taking the velocity from the corrected move
    // carries the effect of collisions and the limit into the next step.
    velocities_[i] = (x[i] - positions_[i]) / t;
    positions_[i] = x[i];
  }
  const maths::Matrix44 local = glm::inverse(world);
  for (std::size_t i = 0; i < count; ++i) {
    const maths::vector3 p = Point(local, positions_[i]);
    positions[3 * i] = p.x;
    positions[3 * i + 1] = p.y;
    positions[3 * i + 2] = p.z;
  }
}

// CT_CLOTH has no case in the engine's own switch, so MakeComponent reaches it through the maker
// registered here.
void InstallClothComponent(value::ClassTable& classes) {
  RegisterComponentType(CT_CLOTH, ClothComponent::Type(), [](const std::shared_ptr<Node>& host) {
    return std::make_shared<ClothComponent>(host);
  });
  using C = ClothComponent;
  value::ClassBuilder<C>(classes)
      .Method("AddCapsule", &C::AddCapsule)
      .Method("Initialize", &C::Initialize)
      .Method("SetSelfCollision", &C::SetSelfCollision)
      .Method("SetSelfCollisionDistance", &C::SetSelfCollisionDistance)
      .Method("SetMaxDistance", &C::SetMaxDistance)
      .Method("SetPoseMatchStiffness", &C::SetPoseMatchStiffness)
      .Method("SetDamping", &C::SetDamping);
}

}  // namespace glimmora::tamrixcore
