// SkeletonComponent: reading its file into joint nodes, the skinning matrices, retargets, and the
// key-frame animations it plays itself.
#include <algorithm>
#include <cmath>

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

// Only records what to load; CreateResource does the reading. A later skeleton or retarget
// description replaces the earlier one, and a plain skeleton also clears the retarget path, while
// key-frame descriptions pile up in animations_.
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
  if (auto keyFrames = std::dynamic_pointer_cast<const KeyFrameFileMetaData>(metadata)) {
    // An interval that ends before it starts means none was set: StartAnimation passes on only one
    // whose end is not below its start.
    animations_.push_back(OwnAnimation{keyFrames->Path, {0.0, -1.0}, nullptr});
    return true;
  }
  Error("PushMetadata: not a skeleton description");
  return false;
}

// Joints come first because the key frames are applied to them. A skeleton or retarget file that
// cannot be read stops here with the component not ready; a failed own animation only turns the
// result false, and the others can still play.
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
  bool read = true;
  // Frames already read are kept, so a repeated call reads only the animations that still lack
  // them.
  for (OwnAnimation& animation : animations_)
    if (!animation.frames && !(animation.frames = LoadKeyFrames(animation.path))) read = false;
  StartAnimation();
  ready_ = true;
  return read;
}

const SkeletonComponent::OwnAnimation* SkeletonComponent::FindAnimation(std::string_view path) const {
  for (const OwnAnimation& animation : animations_)
    if (animation.path == path) return &animation;
  return nullptr;
}

// Applies to the animation pushed last, so it belongs right after that PushMetadata. Non-finite or
// reversed bounds change nothing; if that animation is the current one, it restarts with the new
// interval.
bool SkeletonComponent::SetAnimationInterval(double from, double to) {
  if (animations_.empty() || !std::isfinite(from) || !std::isfinite(to) || to < from) return false;
  animations_.back().interval = {from, to};
  if (animations_.back().path == current_) StartAnimation();
  return true;
}

// May be called before the frames are read: the path is kept, StartAnimation returns without
// frames, and CreateResource starts it later.
bool SkeletonComponent::SetDefaultAnimation(const std::string& path) {
  if (!FindAnimation(path)) {
    Error("SetDefaultAnimation: no animation " + path);
    return false;
  }
  current_ = path;
  StartAnimation();
  return true;
}

// The current animation's frames and interval into the clock, played from the interval's start.
void SkeletonComponent::StartAnimation() {
  const OwnAnimation* animation = FindAnimation(current_);
  if (!animation || !animation->frames) return;
  clock_.SetFrames(animation->frames->frameCount, animation->frames->frameRate);
  if (animation->interval.second >= animation->interval.first)
    clock_.SetInterval(animation->interval.first, animation->interval.second);
  clock_.Reset();
  clock_.Play();
  PoseAnimation();
}

// The current animation's pose at the clock's position (its interval's last frame once played out).
void SkeletonComponent::PoseAnimation() const {
  const OwnAnimation* animation = FindAnimation(current_);
  if (!animation || !animation->frames) return;
  // Time times rate gives the frame, held to the interval's end: time 2 at rate 30 is frame 60,
  // but an interval ending at 45 poses frame 45.
  const double frame = std::min(clock_.Time() * clock_.FrameRate(), clock_.Interval().second);
  ApplyKeyFrames(*this, *animation->frames, std::max(frame, 0.0));
}

void SkeletonComponent::SetLoop(bool loop) {
  clock_.Loop = loop;
}

void SkeletonComponent::Reset(std::optional<double> frame) {
  if (!FindAnimation(current_)) return;
  clock_.Play();  // a played-out animation plays again, from the frame it is put back to
  if (frame)
    clock_.Reset(*frame);
  else
    clock_.Reset();
  PoseAnimation();
}

std::vector<std::string> SkeletonComponent::GetAnimationNames() const {
  std::vector<std::string> names;
  for (const OwnAnimation& animation : animations_) names.push_back(animation.path);
  return names;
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
    // A parent index points into the nodes made so far, so each parent must come before its
    // children; a negative index hangs the joint on the host. The reference may point into made,
    // so it must not be used after the push_back, which can move the elements.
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
  // Without a file the roots are the registered joints whose nodes still live directly under the
  // host.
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
  // Read from the right: bind pose to joint space, joint to world, world to host space. With the
  // host at 5, a joint at world 7 and an inverse bind of -2, the offsets cancel to 0, so a joint
  // in its bind pose leaves vertices alone.
  return glm::inverse(host) * transform->GetWorldTransform() * inverseBind;
}

void SkeletonComponent::PoseRetargets() const {
  for (const auto& other : GetRetargets()) {
    for (const auto& [name, at] : joints_) {
      auto from = TransformOf(at.lock());
      auto to = TransformOf(other->GetJoint(name));
      // Only rotations are copied, so the other skeleton keeps its own joint offsets and scales; a
      // joint missing on either side is skipped.
      if (from && to) to->SetLocalRotation(from->GetLocalRotation());
    }
  }
}

// The two clocks run apart: the own animation moves only while playing, and the retarget frames
// are applied after it, so they win on joints both pose. The retargets are posed last to copy the
// finished rotations.
void SkeletonComponent::OnUpdate(double timespan) {
  if (const OwnAnimation* animation = FindAnimation(current_);
      animation && animation->frames && clock_.State() == AS_PLAYING) {
    clock_.Advance(timespan);
    PoseAnimation();
  }
  if (!retargetFrames_) return;
  retargetClock_.Advance(timespan);
  ApplyKeyFrames(*this, *retargetFrames_, retargetClock_.Time() * retargetClock_.FrameRate());
  PoseRetargets();
}

}  // namespace glimmora::tamrixcore
