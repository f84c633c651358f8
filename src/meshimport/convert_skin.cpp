#include <tiny_gltf.h>

#include <algorithm>
#include <map>

#include "meshimport/accessors.h"
#include "meshimport/convert.h"

namespace glimmora::meshimport {
namespace {

// The node's local transform as translation, rotation and scale (a matrix is taken apart).
void LocalTransform(const tinygltf::Node& node, meshfile::Joint& joint) {
  if (node.matrix.size() == 16) {
    maths::Matrix44 m;
    for (int i = 0; i < 16; ++i) (&m[0][0])[i] = static_cast<float>(node.matrix[static_cast<std::size_t>(i)]);
    joint.translation = maths::vector3(m[3]);
    joint.scale = {glm::length(maths::vector3(m[0])), glm::length(maths::vector3(m[1])),
                   glm::length(maths::vector3(m[2]))};
    maths::Matrix33 r(maths::vector3(m[0]) / joint.scale.x, maths::vector3(m[1]) / joint.scale.y,
                      maths::vector3(m[2]) / joint.scale.z);
    joint.rotation = glm::normalize(glm::quat_cast(r));
    return;
  }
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

std::map<int, int> ParentsOf(const tinygltf::Model& model) {
  std::map<int, int> parent;
  for (std::size_t n = 0; n < model.nodes.size(); ++n)
    for (int child : model.nodes[n].children) parent[child] = static_cast<int>(n);
  return parent;
}

}  // namespace

meshfile::Skeleton ConvertSkin(const tinygltf::Model& model, int index,
                               const std::vector<std::string>& names) {
  const tinygltf::Skin& skin = model.skins.at(static_cast<std::size_t>(index));
  if (skin.joints.empty()) throw ImportError("skin " + std::to_string(index) + " has no joints");
  std::vector<float> inverse;
  if (skin.inverseBindMatrices >= 0) {
    inverse = ReadFloats(model, skin.inverseBindMatrices, 16);
    if (inverse.size() != skin.joints.size() * 16)
      throw ImportError("the inverse bind matrices do not match the joints");
  }
  const std::map<int, int> parents = ParentsOf(model);
  // The nearest ancestor of each joint that is a joint of this skin, and its depth among them.
  auto jointParent = [&](int node) {
    std::size_t steps = 0;  // a node graph with a cycle ends here too
    for (auto it = parents.find(node); it != parents.end() && steps++ < model.nodes.size();
         it = parents.find(it->second))
      if (std::find(skin.joints.begin(), skin.joints.end(), it->second) != skin.joints.end())
        return it->second;
    return -1;
  };
  auto depth = [&](int node) {
    int d = 0;
    for (int p = jointParent(node); p >= 0 && d <= static_cast<int>(skin.joints.size()); p = jointParent(p))
      ++d;
    return d;
  };
  std::vector<std::size_t> order(skin.joints.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return depth(skin.joints[a]) < depth(skin.joints[b]);
  });

  meshfile::Skeleton out;
  std::map<int, int> position;  // node -> position in out.joints
  for (std::size_t i : order) {
    const int node = skin.joints[i];
    if (node < 0 || static_cast<std::size_t>(node) >= model.nodes.size())
      throw ImportError("a joint names no node");
    meshfile::Joint joint;
    joint.name = names.at(static_cast<std::size_t>(node));
    const int parent = jointParent(node);
    joint.parent = parent >= 0 ? position.at(parent) : -1;
    LocalTransform(model.nodes[static_cast<std::size_t>(node)], joint);
    if (!inverse.empty())
      std::copy_n(inverse.begin() + static_cast<std::ptrdiff_t>(i * 16), 16, &joint.inverseBind[0][0]);
    position[node] = static_cast<int>(out.joints.size());
    out.joints.push_back(std::move(joint));
  }
  return out;
}

}  // namespace glimmora::meshimport
