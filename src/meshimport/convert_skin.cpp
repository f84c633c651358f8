/*
 * Turns a glTF skin into a skeleton whose joints come after their parents. ConvertSkin marks the
 * skin's nodes, lets ParentsOf and PlaceAmongJoints find the nearest joint above each node and the
 * number of joints above it, then sorts by that number. Writing the joints in this order means a
 * parent's final position is known by the time a child needs it. The walk covers the nodes of the
 * whole model, so a loop is refused even outside the skin.
 */
#include <tiny_gltf.h>

#include <algorithm>
#include <vector>

#include "meshimport/accessors.h"
#include "meshimport/convert.h"
#include "meshimport/model_items.h"

namespace glimmora::meshimport {
namespace {

// The node's local transform as translation, rotation and scale (a matrix is taken apart).
void LocalTransform(const tinygltf::Node& node, meshfile::Joint& joint) {
  if (node.matrix.size() == 16) {
    maths::Matrix44 m;
    // Both sides are column-major, so the 16 numbers are copied straight through.
    for (int i = 0; i < 16; ++i) (&m[0][0])[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    joint.translation = maths::vector3(m[3]);
    // The first three columns are the axes times their scale and the fourth is the translation. A
    // column of (0, 2, 0) gives a scale of 2 and the axis (0, 1, 0); the rotation is read from the
    // axes after this division.
    joint.scale = {glm::length(maths::vector3(m[0])), glm::length(maths::vector3(m[1])),
                   glm::length(maths::vector3(m[2]))};
    maths::Matrix33 r(maths::vector3(m[0]) / joint.scale.x, maths::vector3(m[1]) / joint.scale.y,
                      maths::vector3(m[2]) / joint.scale.z);
    joint.rotation = glm::normalize(glm::quat_cast(r));
    return;
  }
  // Each part is optional. One that is absent leaves the value the new Joint already holds.
  if (node.translation.size() == 3)
    joint.translation = {static_cast<float>(node.translation[0]), static_cast<float>(node.translation[1]),
                         static_cast<float>(node.translation[2])};
  if (node.rotation.size() == 4)
    joint.rotation = glm::normalize(
        maths::Quaternion(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                          static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3)
    joint.scale = {static_cast<float>(node.scale[0]), static_cast<float>(node.scale[1]),
                   static_cast<float>(node.scale[2])};
}

// The parent of every node (-1: none); a child named by two nodes keeps the later one.
std::vector<int> ParentsOf(const tinygltf::Model& model) {
  std::vector<int> parent(model.nodes.size(), -1);
  for (std::size_t n = 0; n < model.nodes.size(); ++n)
    for (int child : model.nodes[n].children) {
      // The result is dropped; the call stands ahead of the line that uses the child number as an
      // index.
      ItemAt(model.nodes, child, "child node");
      parent[static_cast<std::size_t>(child)] = static_cast<int>(n);
    }
  return parent;
}

// Where every node stands among a skin's joints: its nearest ancestor that is a joint (-1: none)
// and how many of its ancestors are joints.
struct JointPlaces {
  std::vector<int> jointAbove;
  std::vector<std::size_t> jointsAbove;
};

// Settles each node once, walking up only as far as the first node already settled; a loop in the
// node hierarchy is refused.
JointPlaces PlaceAmongJoints(const std::vector<int>& parent, const std::vector<bool>& isJoint) {
  // Must differ from -1, which is a settled answer: no joint above.
  constexpr int kUnsettled = -2;
  JointPlaces places{std::vector<int>(parent.size(), kUnsettled), std::vector<std::size_t>(parent.size(), 0)};
  std::vector<bool> onPath(parent.size(), false);
  std::vector<int> path;
  for (std::size_t start = 0; start < parent.size(); ++start) {
    // Climbs from start until it passes a root or meets a settled node. Meeting a node already on
    // this path means the parents run in a circle, which would otherwise never end.
    for (int n = static_cast<int>(start);
         n >= 0 && places.jointAbove[static_cast<std::size_t>(n)] == kUnsettled;
         n = parent[static_cast<std::size_t>(n)]) {
      if (onPath[static_cast<std::size_t>(n)]) throw ImportError("the node hierarchy has a loop");
      onPath[static_cast<std::size_t>(n)] = true;
      path.push_back(n);
    }
    // Unwinds from the top of the path down, so the parent of each node is settled before the
    // node. Take a chain 0, 1, 2 where 0 and 2 are joints: node 1 gets joint 0 above it and a
    // count of 1, and node 2, whose parent is no joint, takes over both values.
    for (; !path.empty(); path.pop_back()) {
      const auto node = static_cast<std::size_t>(path.back());
      onPath[node] = false;
      const int up = parent[node];
      if (up < 0) {
        places.jointAbove[node] = -1;
        continue;
      }
      const auto u = static_cast<std::size_t>(up);
      places.jointAbove[node] = isJoint[u] ? up : places.jointAbove[u];
      places.jointsAbove[node] = places.jointsAbove[u] + (isJoint[u] ? 1 : 0);
    }
  }
  return places;
}

}  // namespace

meshfile::Skeleton ConvertSkin(const tinygltf::Model& model, int index,
                               const std::vector<std::string>& names) {
  const tinygltf::Skin& skin = model.skins.at(static_cast<std::size_t>(index));
  if (skin.joints.empty()) throw ImportError("skin " + std::to_string(index) + " has no joints");
  std::vector<bool> isJoint(model.nodes.size(), false);
  for (int node : skin.joints) {
    if (node < 0 || static_cast<std::size_t>(node) >= model.nodes.size())
      throw ImportError("a joint names no node");
    isJoint[static_cast<std::size_t>(node)] = true;
  }
  std::vector<float> inverse;
  if (skin.inverseBindMatrices >= 0) {
    inverse = ReadFloats(model, skin.inverseBindMatrices, 16);
    if (inverse.size() != skin.joints.size() * 16)
      throw ImportError("the inverse bind matrices do not match the joints");
  }
  const JointPlaces places = PlaceAmongJoints(ParentsOf(model), isJoint);
  // Parents first: joints by how many joints lie above them, in the skin's order among equals.
  std::vector<std::size_t> order(skin.joints.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // A joint has at least one more joint above it than its parent joint has, so the parent sorts
  // first. For a skin listing hand, then arm, with the arm above the hand, order becomes 1, 0.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return places.jointsAbove[static_cast<std::size_t>(skin.joints[a])] <
           places.jointsAbove[static_cast<std::size_t>(skin.joints[b])];
  });

  meshfile::Skeleton out;
  std::vector<int> position(model.nodes.size(), -1);  // node -> position in out.joints
  for (std::size_t i : order) {
    const auto node = static_cast<std::size_t>(skin.joints[i]);
    meshfile::Joint joint;
    joint.name = names.at(node);
    const int parent = places.jointAbove[node];
    // Already filled in for the parent, thanks to the order. The number refers to out.joints, not
    // to the skin's list or the node list.
    joint.parent = parent >= 0 ? position[static_cast<std::size_t>(parent)] : -1;
    LocalTransform(model.nodes[node], joint);
    // The matrices follow the skin's order, so they are picked by i and not by the new position:
    // in the hand and arm case the arm is written first but takes floats 16 to 31. Without
    // matrices the Joint keeps its initial value.
    if (!inverse.empty())
      std::copy_n(inverse.begin() + static_cast<std::ptrdiff_t>(i * 16), 16, &joint.inverseBind[0][0]);
    position[node] = static_cast<int>(out.joints.size());
    out.joints.push_back(std::move(joint));
  }
  return out;
}

}  // namespace glimmora::meshimport
