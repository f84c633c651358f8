/*
 * Binds joints to mesh vertices and later carries them along with the deformed mesh. SetVertexData
 * turns the rest normals into world frames, AddIndexSkeletonPair records a joint with its rotation
 * at that moment, and InverseSkin compares a bound vertex's present frame with the recorded one.
 * The calls have to come in that order, since pairs are checked against the bind data and a new
 * SetVertexData empties them. The per-joint loop indexes vertices directly, relying on the index
 * checks made while binding and on the stream size check before it.
 */
#include "platform/tamrixcore/inverse_skin_component.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/transform_component.h"

namespace glimmora::tamrixcore {

namespace {

constexpr float kDegenerate = 1e-8f;

bool Refuse(const std::string& why) {
  corelib::LogError("InverseSkinComponent: " + why);
  return false;
}

// The frame of a z normal and a normal (made square to it): columns x, y, z; none when degenerate.
std::optional<maths::Matrix33> FrameOf(const maths::vector3& normal, const maths::vector3& znormal) {
  const float zLength = glm::length(znormal);
  // The negated comparison also refuses a NaN length, which a plain "less than" test would let
  // through to the division.
  if (!(zLength > kDegenerate)) return std::nullopt;
  const maths::vector3 z = znormal / zLength;
  // Removes the part of the normal that lies along z: with z = (0, 0, 1), a normal of (0, 3, 4)
  // leaves (0, 3, 0), and a normal parallel to z leaves nothing, so there is no frame.
  const maths::vector3 y = normal - glm::dot(normal, z) * z;
  const float yLength = glm::length(y);
  if (!(yLength > kDegenerate)) return std::nullopt;
  const maths::vector3 unitY = y / yLength;
  // Taking x as y cross z keeps the frame right-handed, so a product of two such frames is a pure
  // rotation that quat_cast can convert.
  return maths::Matrix33(glm::cross(unitY, z), unitY, z);
}

// Counts the ancestors: 0 for a root, 2 for its grandchild.
int DepthOf(const Node& node) {
  int depth = 0;
  for (NodePtr up = node.GetParent(); up; up = up->GetParent()) ++depth;
  return depth;
}

// The stride is the component count, so with four components vertex 2 starts at float 8 and its
// fourth value is ignored. The caller must have checked for at least three components and for the
// vertex range.
maths::vector3 Triple(const VertexStream::Attribute& attribute, std::size_t vertex) {
  const float* p = &attribute.data[vertex * attribute.components];
  return {p[0], p[1], p[2]};
}

}  // namespace

const value::NativeTypeRecord& InverseSkinComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("InverseSkinComponent", &IComponent::Type(), ComponentFactory(CT_WAHBASINVSKIN));
  return *record;
}

bool InverseSkinComponent::SetVertexData(const std::vector<maths::vector3>& positions,
                                         const std::vector<maths::vector3>& normals,
                                         const std::vector<maths::vector3>& znormals,
                                         const std::vector<int>& adjacent) {
  const std::size_t count = positions.size();
  if (normals.size() != count || znormals.size() != count || adjacent.size() != count)
    return Refuse("SetVertexData takes one normal, z normal and adjacent vertex per position (" +
                  std::to_string(count) + " positions, " + std::to_string(normals.size()) + " normals, " +
                  std::to_string(znormals.size()) + " z normals, " + std::to_string(adjacent.size()) +
                  " adjacent vertices)");
  for (int a : adjacent)
    if (a < 0 || static_cast<std::size_t>(a) >= count)
      return Refuse("the adjacent vertex " + std::to_string(a) + " lies past the " + std::to_string(count) +
                    " vertices");
  const maths::Matrix33 toWorld(WorldTransformOf(*this));
  // The inverse transpose keeps normals perpendicular to the surface when the node is scaled
  // unevenly.
  const maths::Matrix33 normalToWorld = glm::transpose(glm::inverse(toWorld));
  std::vector<BindVertex> bind(count);
  for (std::size_t v = 0; v < count; ++v) {
    const std::optional<maths::Matrix33> frame =
        FrameOf(normalToWorld * normals[v], normalToWorld * znormals[v]);
    // A degenerate rest frame is stored as the identity, so the vertex keeps its place in the list
    // and indexes stay aligned.
    bind[v] = {frame.value_or(maths::Matrix33(1.0f)), adjacent[v]};
  }
  // Replaced only after every check has passed. The pairs go too, because their vertex numbers
  // refer to the old list.
  bind_ = std::move(bind);
  pairs_.clear();
  order_.clear();
  return true;
}

bool InverseSkinComponent::AddIndexSkeletonPair(int vertex, const std::shared_ptr<Node>& joint) {
  if (vertex < 0 || static_cast<std::size_t>(vertex) >= bind_.size())
    return Refuse("the vertex " + std::to_string(vertex) + " lies past the " + std::to_string(bind_.size()) +
                  " bound vertices");
  const TransformComponent* transform = joint ? joint->GetTransform() : nullptr;
  if (!transform) return Refuse("AddIndexSkeletonPair needs a joint with a transform");
  pairs_.push_back({vertex, joint, transform->GetWorldRotation(), DepthOf(*joint)});
  // The order is rebuilt from scratch for each new pair, and the stable sort keeps binding order
  // among equal depths: depths 3, 1, 2 give the order 1, 2, 0.
  order_.resize(pairs_.size());
  std::iota(order_.begin(), order_.end(), std::size_t{0});
  std::stable_sort(order_.begin(), order_.end(),
                   [this](std::size_t a, std::size_t b) { return pairs_[a].depth < pairs_[b].depth; });
  return true;
}

std::vector<std::pair<int, std::shared_ptr<Node>>> InverseSkinComponent::GetPairs() const {
  std::vector<std::pair<int, std::shared_ptr<Node>>> pairs;
  // A joint that no longer exists appears as a null pointer, so positions still match the binding
  // order.
  for (const Pair& pair : pairs_) pairs.emplace_back(pair.vertex, pair.joint.lock());
  return pairs;
}

int InverseSkinComponent::InverseSkin(const VertexStream& stream) {
  if (pairs_.empty()) return 0;
  const VertexStream::Attribute* positions = stream.Find(ATTRIBUTE_POSITION);
  if (!positions || positions->components < 3 || positions->vertexCount() < bind_.size()) {
    Refuse("InverseSkin needs a stream of positions for the " + std::to_string(bind_.size()) +
           " bound vertices");
    return 0;
  }
  const VertexStream::Attribute* normals = stream.Find(ATTRIBUTE_NORMAL);
  // Unusable normals are treated like absent ones: joints are then moved but not turned.
  if (normals && (normals->components < 3 || normals->vertexCount() < bind_.size())) normals = nullptr;
  // Read once before the loop, so all vertices go through the same node transform even if moving a
  // joint changes it.
  const maths::Matrix44 toWorld = WorldTransformOf(*this);
  const maths::Matrix33 normalToWorld = glm::transpose(glm::inverse(maths::Matrix33(toWorld)));
  const auto worldPoint = [&](std::size_t v) {
    return maths::vector3(toWorld * maths::vector4(Triple(*positions, v), 1.0f));
  };
  int moved = 0;
  for (std::size_t index : order_) {
    const Pair& pair = pairs_[index];
    const NodePtr joint = pair.joint.lock();
    TransformComponent* transform = joint && !joint->isReleased() ? joint->GetTransform() : nullptr;
    if (!transform) continue;
    const auto v = static_cast<std::size_t>(pair.vertex);
    const BindVertex& bind = bind_[v];
    const maths::vector3 at = worldPoint(v);
    // Ancestors have already been placed by now; moving one afterwards would carry this joint off
    // its vertex.
    transform->SetWorldPosition(at);
    if (normals) {
      const maths::vector3 normal = normalToWorld * Triple(*normals, v);
      const maths::vector3 edge = worldPoint(static_cast<std::size_t>(bind.adjacent)) - at;
      if (const std::optional<maths::Matrix33> frame = FrameOf(normal, glm::cross(normal, edge))) {
        // The frames are orthonormal, so the transpose is the inverse: it undoes the bind frame,
        // then the present frame is applied. The turn is in world space and therefore multiplies
        // the bind rotation from the left.
        const maths::Quaternion turn = glm::quat_cast(*frame * glm::transpose(bind.frame));
        transform->SetWorldRotation(glm::normalize(turn * pair.bindRotation));
      }
    }
    ++moved;
  }
  return moved;
}

}  // namespace glimmora::tamrixcore
