/*
 * Attaches skeleton, animation and kinematics components to one node and forwards calls to them.
 * The skeleton is requested in the constructor, the other two only when first needed. Each set-up
 * pushes file metadata to a component before calling its CreateResource, and loads the skeleton
 * before the animation. The recorded frame count links the set-ups to SetAnimationInterval, which
 * uses it as the upper limit.
 */
#include "render/nodes/skeleton_node.h"

#include <algorithm>

#include "platform/corelib/log.h"

namespace glimmora::render {
namespace {

// A TransNode over a node that another owner holds (a joint of a skeleton): it makes nothing.
class JointView : public TransNode {
 public:
  // The joint must not be null, which GetJoint checks first. The boxes start at zero whatever the
  // joint's real placement is, so GetLocalPosition answers zero until a position is set through
  // this view, while the world getters read the joint's transform.
  explicit JointView(const tamrixcore::NodePtr& joint) : TransNode(ViewTag{}) {
    node = joint;
    trans = joint->GetComponentAs<tamrixcore::TransformComponent>(tamrixcore::CT_TRANSFORM);
    position = std::make_shared<maths::vector3>(0.0f);
    scale = std::make_shared<maths::vector3>(0.0f);
  }
};

}  // namespace

SkeletonNode::SkeletonNode() {
  SetName("SkeletonNode");
  // The cast leaves the pointer null when no skeleton component comes back, which is why the
  // methods below test it.
  skeleton =
      std::dynamic_pointer_cast<tamrixcore::SkeletonComponent>(CreateComponent(tamrixcore::CT_SKELETON));
}

void SkeletonNode::MakeAnimation() {
  // An existing component is kept, so a further set-up adds its metadata to the same one.
  if (!animation)
    animation =
        std::dynamic_pointer_cast<tamrixcore::AnimationComponent>(CreateComponent(tamrixcore::CT_ANIMATION));
}

void SkeletonNode::LoadSkeleton(int kind, const std::string& path) {
  if (!skeleton) return;
  skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonFileMetaData>(kind, 0, path));
  skeleton->CreateResource();
}

void SkeletonNode::SetSkeletonAndAnims(const std::string& skeletonpath,
                                       const std::optional<AnimationInfo>& aniInfo) {
  // Without an animation the kind is 0, no animation component is made and framecount keeps its
  // former value.
  if (!aniInfo) {
    LoadSkeleton(0, skeletonpath);
    return;
  }
  MakeAnimation();
  // Kind 0 stands for data with scale and 1 for data without. The skeleton and its key frames are
  // given the same kind.
  const int kind = aniInfo->hasscale ? 0 : 1;
  LoadSkeleton(kind, skeletonpath);
  if (animation) {
    animation->PushMetadata(std::make_shared<tamrixcore::KeyFrameFileMetaData>(kind, 1, aniInfo->name));
    animation->CreateResource();
    // Frames count from zero and the end is inclusive: 30 frames give the interval 0 to 29.
    animation->SetAnimationInterval(0, aniInfo->framecount - 1);
  }
  framecount = aniInfo->framecount;
}

void SkeletonNode::SetSkeletonAndAnims2(const std::string& skeletonpath,
                                        const std::optional<std::vector<AnimationInfo>>& aniInfo,
                                        bool hasScale) {
  if (!aniInfo) {
    LoadSkeleton(0, skeletonpath);
    return;
  }
  MakeAnimation();
  // One flag decides the kind for the skeleton and the whole list; the hasscale of the single
  // entries is not read.
  const int kind = hasScale ? 0 : 1;
  LoadSkeleton(kind, skeletonpath);
  if (!animation) return;
  // Each entry is pushed, created and given its interval before the next one. The frame counts are
  // not recorded, so they do not limit a later SetAnimationInterval.
  for (const AnimationInfo& entry : *aniInfo) {
    animation->PushMetadata(std::make_shared<tamrixcore::KeyFrameFileMetaData>(kind, 1, entry.name));
    animation->CreateResource();
    animation->SetAnimationInterval(0, entry.framecount - 1);
  }
}

void SkeletonNode::SetRetargetSkeletonAndAnims(const std::string& skeletonpath, const AnimationInfo& aniInfo,
                                               const std::string& retarget_skeletonpath,
                                               const AnimationInfo& retarget_aniInfo) {
  if (!skeleton) return;
  // Both models travel in one metadata object, each with its own kind, skeleton path and key-frame
  // path. The skeleton component receives the key frames this way, and no animation component is
  // made here.
  skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonRetargetFileMetadata>(
      aniInfo.hasscale ? 0 : 1, skeletonpath, aniInfo.name, retarget_aniInfo.hasscale ? 0 : 1,
      retarget_skeletonpath, retarget_aniInfo.name));
  skeleton->CreateResource();
  // The count kept is that of the second model's animation, not the first's.
  framecount = retarget_aniInfo.framecount;
}

// Unlike the list set-up above, this pushes the metadata and intervals of the whole list first,
// then creates the skeleton, then the animation once. The first path in the list becomes the
// default animation. The kind is passed through as given, and framecount is not touched.
void SkeletonNode::CreateResource(const std::string& skeletonPath, int skeletonType,
                                  const std::vector<std::pair<std::string, double>>& animationList) {
  if (!skeleton) return;
  skeleton->PushMetadata(std::make_shared<tamrixcore::SkeletonFileMetaData>(skeletonType, 0, skeletonPath));
  if (!animationList.empty()) {
    MakeAnimation();
    for (const auto& [path, frames] : animationList) {
      animation->PushMetadata(std::make_shared<tamrixcore::KeyFrameFileMetaData>(skeletonType, 1, path));
      animation->SetAnimationInterval(0, frames - 1);
    }
  }
  skeleton->CreateResource();
  if (animation) {
    animation->CreateResource();
    animation->SetDefaultAnimation(animationList.front().first);
  }
}

void SkeletonNode::SetAnimationInterval(double from, double to) {
  if (!animation) return;
  // With 30 recorded frames, a request for -5 to 100 becomes 0 to 29. With no recorded count only
  // the lower end is limited.
  from = std::max(from, 0.0);
  if (framecount) to = std::min(to, *framecount - 1);
  animation->SetAnimationInterval(from, to);
}

void SkeletonNode::AddRetarget(const SkeletonNode& target) {
  if (skeleton && target.skeleton) skeleton->AddRetargetComponent(target.skeleton);
}

void SkeletonNode::AttachNodeToJoint(const std::string& jointName, const VirtualNode& other) {
  if (skeleton && other.node) skeleton->AttachNodeToJoint(jointName, other.node);
}

std::shared_ptr<TransNode> SkeletonNode::GetJoint(const std::string& name) const {
  // A missing skeleton is handled like an unknown name: the error is logged and the caller gets
  // null, which it must check.
  tamrixcore::NodePtr joint = skeleton ? skeleton->GetJoint(name) : nullptr;
  if (!joint) {
    corelib::LogError("unkown joint with name '" + name + "'");
    return nullptr;
  }
  return std::make_shared<JointView>(joint);
}

std::vector<std::string> SkeletonNode::GetJointNames() const {
  return skeleton ? skeleton->GetJointNames() : std::vector<std::string>{};
}

std::vector<std::string> SkeletonNode::GetBoneRoots() const {
  return skeleton ? skeleton->GetBoneRoots() : std::vector<std::string>{};
}

bool SkeletonNode::CreateJoint(const std::string& name, double rotlimlow, double rotlimup) {
  // If the component could not be made, ik stays null and the next call tries again.
  if (!ik)
    ik = std::dynamic_pointer_cast<tamrixcore::KinematicsComponent>(
        CreateComponent(tamrixcore::CT_KINEMATICS));
  return ik && ik->CreateJoint(name, rotlimlow, rotlimup);
}

std::optional<bool> SkeletonNode::CreateEffector(const std::string& name) {
  // An empty optional means there is no kinematics component yet, while false is the component's
  // own answer. The optional-returning methods below keep the same distinction.
  return ik ? std::optional<bool>(ik->CreateEffector(name)) : std::nullopt;
}

std::optional<bool> SkeletonNode::SetRootJoint(const std::string& name) {
  return ik ? std::optional<bool>(ik->SetRootJoint(name)) : std::nullopt;
}

std::optional<bool> SkeletonNode::LinkJoints(const std::string& j1, const std::string& j2) {
  return ik ? std::optional<bool>(ik->LinkJoints(j1, j2)) : std::nullopt;
}

std::optional<bool> SkeletonNode::SetTarget(const std::string& name, const maths::vector3& t) {
  return ik ? std::optional<bool>(ik->SetTarget(name, t)) : std::nullopt;
}

void SkeletonNode::BuildKinematics() {
  // Before the first successful CreateJoint this does nothing, and the caller is not told.
  if (ik) ik->BuildKinematics();
}

std::optional<bool> SkeletonNode::UpdateKinematics() {
  return ik ? std::optional<bool>(ik->UpdateKinematics()) : std::nullopt;
}

}  // namespace glimmora::render
