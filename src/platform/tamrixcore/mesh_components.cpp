/*
 * Keeps the state that mesh deformation reads: joints by name, blend-shape targets with their
 * weights and meshes, bind boxes, and the link from a skin to its skeleton. Nodes and other
 * skeletons are held through weak pointers, so a lookup locks the pointer and also checks
 * isReleased before it answers. Blend-shape targets are pushed first and read by CreateResource
 * afterwards; DeformMesh then pairs their meshes and weights by position.
 */
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/mesh_resources.h"

#include <algorithm>

#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

const value::NativeTypeRecord& SkeletonComponent::Type() {
  // The record is built on the first call and kept in a function static, so the reference returned
  // stays valid and later calls answer the same record. The other Type methods below work the same
  // way.
  static const value::NativeTypePtr record =
      MakeEngineType("SkeletonComponent", &IComponent::Type(), ComponentFactory(CT_SKELETON));
  return *record;
}
const value::NativeTypeRecord& BlendShapeComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("BlendShapeComponent", &IComponent::Type(), ComponentFactory(CT_BLENDSHAPE));
  return *record;
}
const value::NativeTypeRecord& BindComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("BindComponent", &IComponent::Type(), ComponentFactory(CT_BIND));
  return *record;
}
const value::NativeTypeRecord& MatrixTransformComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("MatrixTransformComponent", &IComponent::Type(), ComponentFactory(CT_TRANSFORM_MARTIX));
  return *record;
}
const value::NativeTypeRecord& SkinComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("SkinComponent", &IComponent::Type(), ComponentFactory(CT_SKIN));
  return *record;
}
const value::NativeTypeRecord& TrailsRenderComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("TrailsRenderComponent", &IComponent::Type(), ComponentFactory(CT_TRAILSRENDER));
  return *record;
}

bool SkeletonComponent::AddJoint(std::string name, const std::shared_ptr<Node>& node) {
  if (name.empty() || !node || node->isReleased()) return false;
  // A known name gets its node replaced in place. Names therefore stay unique, and the joint keeps
  // its index.
  for (auto& [joint, at] : joints_) {
    if (joint == name) {
      at = node;
      return true;
    }
  }
  joints_.emplace_back(std::move(name), node);
  return true;
}

std::shared_ptr<Node> SkeletonComponent::GetJoint(std::string_view name) const {
  for (const auto& [joint, at] : joints_) {
    if (joint != name) continue;
    // A joint whose node is gone keeps its entry, so the indices of the joints after it do not
    // shift; the lookup just answers null.
    auto node = at.lock();
    return node && !node->isReleased() ? node : nullptr;
  }
  return nullptr;
}

std::vector<std::string> SkeletonComponent::GetJointNames() const {
  std::vector<std::string> names;
  for (const auto& [joint, at] : joints_) names.push_back(joint);
  return names;
}

std::optional<int> SkeletonComponent::GetJointIndexByID(int id) const {
  if (id < 0) return std::nullopt;
  // Without a skeleton file, id and index are the same number and need just the range check.
  if (!bind_) {
    if (static_cast<std::size_t>(id) >= joints_.size()) return std::nullopt;
    return id;
  }
  if (static_cast<std::size_t>(id) >= bind_->joints.size()) return std::nullopt;
  // With a file, the id is translated through the joint's name, because joints declared by hand
  // can shift the positions. If the file holds root, arm and joints_ holds prop, root, arm, id 1
  // is arm and the answer is index 2.
  const std::string& name = bind_->joints[static_cast<std::size_t>(id)].name;
  for (std::size_t i = 0; i < joints_.size(); ++i)
    if (joints_[i].first == name) return static_cast<int>(i);
  return std::nullopt;
}

std::optional<int> SkeletonComponent::GetJointIDByIndex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= joints_.size()) return std::nullopt;
  if (!bind_) return index;
  // Find answers a negative number for a name the file does not hold, which becomes no id.
  const int id = bind_->Find(joints_[static_cast<std::size_t>(index)].first);
  return id < 0 ? std::nullopt : std::optional<int>(id);
}

std::shared_ptr<Node> SkeletonComponent::GetJointByIndex(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= joints_.size()) return nullptr;
  auto node = joints_[static_cast<std::size_t>(index)].second.lock();
  return node && !node->isReleased() ? node : nullptr;
}

bool SkeletonComponent::AttachNodeToJoint(std::string_view jointName, const std::shared_ptr<Node>& node) {
  auto joint = GetJoint(jointName);
  if (!joint) {
    corelib::LogError("SkeletonComponent: no joint " + std::string(jointName));
    return false;
  }
  return joint->AttachNode(node);
}

bool SkeletonComponent::AddRetargetComponent(const std::shared_ptr<SkeletonComponent>& other) {
  // A skeleton may not follow itself. One already in the list counts as success and is not added
  // twice.
  if (!other || other->isReleased() || other.get() == this) return false;
  for (const auto& r : retargets_)
    if (r.lock() == other) return true;
  retargets_.push_back(other);
  return true;
}

std::vector<std::shared_ptr<SkeletonComponent>> SkeletonComponent::GetRetargets() const {
  std::vector<std::shared_ptr<SkeletonComponent>> out;
  // Skeletons that are gone or released are passed over here; their entries stay in retargets_.
  for (const auto& r : retargets_)
    if (auto s = r.lock(); s && !s->isReleased()) out.push_back(s);
  return out;
}

void BlendShapeComponent::AddTarget(std::string path, std::string name) {
  if (name.empty()) {
    // Both slashes and the colon end a folder part, so models/face_smile.mesh gives face_smile.
    // The size test below keeps a file called just .mesh from ending up with an empty name.
    const std::size_t slash = path.find_last_of("/:\\");
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    constexpr std::string_view kMesh = ".mesh";
    if (name.size() > kMesh.size() && name.compare(name.size() - kMesh.size(), kMesh.size(), kMesh) == 0)
      name.resize(name.size() - kMesh.size());
  }
  // The three lists grow together because a target is known by its position in them. meshes_ is
  // not touched, so a target added after CreateResource has no mesh until that runs again.
  targets_.push_back(std::move(path));
  names_.push_back(std::move(name));
  weights_.push_back(0.0);
}

void BlendShapeComponent::SetBlendShapeWeights(const std::vector<double>& weights) {
  // The loop runs over the targets rather than the input, so weights_ keeps one entry per target:
  // with three targets, an input of 0.2 alone gives 0.2, 0, 0.
  for (std::size_t i = 0; i < weights_.size(); ++i) weights_[i] = i < weights.size() ? weights[i] : 0.0;
}

bool BlendShapeComponent::PushMetadata(const MetadataPtr& metadata) {
  // The cast gives null both for absent metadata and for metadata of another kind, so one test
  // refuses both.
  auto file = std::dynamic_pointer_cast<const FileVertexMetadata>(metadata);
  if (!file) {
    corelib::LogError("BlendShapeComponent: PushMetadata takes vertex files");
    return false;
  }
  AddTarget(file->Path);
  return true;
}

bool BlendShapeComponent::CreateResource() {
  // Starting from an empty list lets the method be called again without doubling the meshes.
  meshes_.clear();
  NodePtr host = GetHostNode();
  auto render = host ? host->GetComponentAs<RenderComponent>(CT_RENDER) : nullptr;
  auto base = render ? render->GetMeshSource() : nullptr;
  for (const std::string& path : targets_) {
    std::string error;
    auto mesh = ReadMeshResource(path, error);
    // Deformation adds target differences vertex by vertex, so the counts must agree. When the
    // node has no render or the render no mesh source, there is nothing to compare with and the
    // test is skipped.
    if (mesh && base && mesh->VertexCount() != base->VertexCount())
      error = "the target has " + std::to_string(mesh->VertexCount()) + " vertices, the mesh " +
              std::to_string(base->VertexCount());
    if (!mesh || !error.empty()) {
      corelib::LogError("BlendShapeComponent: cannot load the target " + path +
                        (error.empty() ? "" : ": " + error));
      // One bad target drops those already read as well, so the list is never left partly filled
      // and out of step with the weights.
      meshes_.clear();
      return false;
    }
    meshes_.push_back(std::make_shared<const meshfile::Mesh>(std::move(*mesh)));
  }
  return !isReleased();
}

void BindComponent::AddBindBox(const BoundingBox& box) {
  // The corners of an empty box bound nothing, and adding them would stretch the result to points
  // no mesh has.
  if (box.empty) return;
  box_.Add(box.min);
  box_.Add(box.max);
}

bool SkinComponent::BindSkeleton(const std::shared_ptr<SkeletonComponent>& skeleton) {
  // A refused skeleton leaves the earlier binding in place.
  if (!skeleton || skeleton->isReleased()) return false;
  skeleton_ = skeleton;
  return true;
}

std::shared_ptr<SkeletonComponent> SkinComponent::GetSkeleton() const {
  // The skin does not keep its skeleton alive. Once it is gone this answers null, and DeformMesh
  // then tries the skeleton on the skin's own node.
  auto s = skeleton_.lock();
  return s && !s->isReleased() ? s : nullptr;
}

}  // namespace glimmora::tamrixcore
