// SkeletonComponent: reading its file into joint nodes, the skinning matrices, retargets.
#include <glm/gtc/matrix_transform.hpp>

#include "platform/corelib/log.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/key_frame_pose.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/mesh_resources.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

void Error(const std::string& text) {
  corelib::LogError("SkeletonComponent: " + text);
}

std::shared_ptr<TransformComponent> TransformOf(const NodePtr& node) {
  return node ? node->GetComponentAs<TransformComponent>(CT_TRANSFORM) : nullptr;
}

// A joint node in the bind pose, under its parent.
NodePtr MakeJointNode(Scene& scene, const meshfile::Joint& joint, const NodePtr& parent) {
  NodePtr node = scene.CreateNode(CT_NODE);
  node->SetName(joint.name);
  auto transform = std::static_pointer_cast<TransformComponent>(node->CreateComponent(CT_TRANSFORM));
  transform->SetLocalPosition(joint.translation);
  transform->SetLocalRotation(joint.rotation);
  transform->SetLocalScale(joint.scale);
  parent->AttachNode(node);
  return node;
}

}  // namespace

bool SkeletonComponent::PushMetadata(const MetadataPtr& metadata) {
  if (auto file = std::dynamic_pointer_cast<const SkeletonFileMetaData>(metadata)) {
    SkinningKind = file->Kind;
    path_ = file->Path;
    retargetKeyFramesPath_.clear();
    return true;
  }
  if (auto retarget = std::dynamic_pointer_cast<const SkeletonRetargetFileMetadata>(metadata)) {
    SkinningKind = retarget->Kind;
    path_ = retarget->SkeletonPath;
    retargetKeyFramesPath_ = retarget->RetargetKeyFramePath;
    return true;
  }
  Error("PushMetadata: not a skeleton description");
  return false;
}

bool SkeletonComponent::CreateResource() {
  ready_ = false;
  if (isReleased() || !LoadJoints(path_)) return false;
  if (!retargetKeyFramesPath_.empty()) {
    retargetFrames_ = LoadKeyFrames(retargetKeyFramesPath_);
    if (!retargetFrames_) return false;
    retargetClock_.SetFrames(retargetFrames_->frameCount, retargetFrames_->frameRate);
    retargetClock_.Loop = true;
    retargetClock_.Play();
    ApplyKeyFrames(*this, *retargetFrames_, 0.0);
  }
  ready_ = true;
  return true;
}

bool SkeletonComponent::LoadJoints(const std::string& path) {
  std::string error;
  auto skeleton = ReadSkeletonResource(path, error);
  NodePtr host = GetHostNode();
  auto scene = host ? host->GetHostScene() : nullptr;
  if (!skeleton || !scene) {
    Error("cannot load the skeleton " + path + (error.empty() ? "" : ": " + error));
    return false;
  }
  std::vector<NodePtr> made;
  for (const meshfile::Joint& joint : skeleton->joints) {
    const NodePtr& parent = joint.parent < 0 ? host : made[static_cast<std::size_t>(joint.parent)];
    made.push_back(MakeJointNode(*scene, joint, parent));
    AddJoint(joint.name, made.back());
  }
  bind_ = std::make_shared<const meshfile::Skeleton>(std::move(*skeleton));
  return true;
}

std::vector<std::string> SkeletonComponent::GetBoneRoots() const {
  std::vector<std::string> roots;
  if (bind_) {
    for (const meshfile::Joint& joint : bind_->joints)
      if (joint.parent < 0) roots.push_back(joint.name);
    return roots;
  }
  NodePtr host = GetHostNode();
  for (const auto& [name, at] : joints_) {
    auto node = at.lock();
    if (node && node->GetParent() == host) roots.push_back(name);
  }
  return roots;
}

std::optional<maths::Matrix44> SkeletonComponent::SkinningMatrix(std::string_view joint) const {
  auto transform = TransformOf(GetJoint(joint));
  if (!transform) return std::nullopt;
  auto hostTransform = TransformOf(GetHostNode());
  const maths::Matrix44 host = hostTransform ? hostTransform->GetWorldTransform() : maths::Matrix44(1.0f);
  maths::Matrix44 inverseBind(1.0f);
  if (bind_)
    if (int i = bind_->Find(std::string(joint)); i >= 0) inverseBind = bind_->joints[i].inverseBind;
  return glm::inverse(host) * transform->GetWorldTransform() * inverseBind;
}

void SkeletonComponent::PoseRetargets() const {
  for (const auto& other : GetRetargets()) {
    for (const auto& [name, at] : joints_) {
      auto from = TransformOf(at.lock());
      auto to = TransformOf(other->GetJoint(name));
      if (from && to) to->SetLocalRotation(from->GetLocalRotation());
    }
  }
}

void SkeletonComponent::OnUpdate(double timespan) {
  if (!retargetFrames_) return;
  retargetClock_.Advance(timespan);
  ApplyKeyFrames(*this, *retargetFrames_, retargetClock_.Time() * retargetClock_.FrameRate());
  PoseRetargets();
}

}  // namespace glimmora::tamrixcore
