// ModelNode's animation routing (to the shared skeleton, or to every mesh) and its skeleton
// operations (forwarded to the shared skeleton).
#include "render/model/model_node.h"

namespace glimmora::render {

tamrixcore::AnimationState ModelNode::UpdateAnimation(double frameTime) {
  // Tested before isSkined, so a shared skeleton advances even when no mesh is skinned; the flag
  // guards only the per-mesh way.
  if (SkeletonPlays()) return skeletonNode->UpdateAnimation(frameTime);
  if (!isSkined) return tamrixcore::AS_STOP;
  bool error = false, playing = false, done = false, stopped = false;
  // No early exit on an error or a playing mesh: each one must advance by frameTime, or the meshes
  // would drift apart.
  for (const auto& [name, mesh] : nodes) {
    switch (mesh->UpdateAnimation(frameTime)) {
      case tamrixcore::AS_ERROR:
        error = true;
        break;
      case tamrixcore::AS_PLAYING:
        playing = true;
        break;
      case tamrixcore::AS_DONE:
        done = true;
        break;
      case tamrixcore::AS_STOP:
        stopped = true;
        break;
      default:
        break;
    }
  }
  // An error outranks playing, and playing outranks the rest. Done needs at least one finished
  // mesh and no stopped one: done with done gives done, done with stopped gives stopped. No meshes
  // also gives stopped.
  if (error) return tamrixcore::AS_ERROR;
  if (playing) return tamrixcore::AS_PLAYING;
  if (done && !stopped) return tamrixcore::AS_DONE;
  return tamrixcore::AS_STOP;
}

// The operation on the shared skeleton when it plays, else on every mesh; nothing while no mesh is
// skinned.
template <class Call>
void ModelNode::Route(Call call) {
  // `call` is compiled for both SkeletonNode and MeshNode, so callers pass generic lambdas and
  // both types must offer the operation under the same name.
  if (!isSkined) return;
  if (SkeletonPlays()) {
    call(*skeletonNode);
    return;
  }
  for (const auto& [name, mesh] : nodes) call(*mesh);
}

void ModelNode::SetLoop(bool loop) {
  // Capturing by reference works because Route makes its calls before it returns.
  Route([&](auto& target) { target.SetLoop(loop); });
}
void ModelNode::Play() {
  Route([](auto& target) { target.Play(); });
}
void ModelNode::Stop() {
  Route([](auto& target) { target.Stop(); });
}
void ModelNode::Reset(std::optional<double> frame) {
  // An absent frame is passed on as it is, leaving its meaning to the target.
  Route([&](auto& target) { target.Reset(frame); });
}
void ModelNode::SetAnimationInterval(double from, double to) {
  Route([&](auto& target) { target.SetAnimationInterval(from, to); });
}

double ModelNode::GetFrameCount() const {
  if (!isSkined) return 0;
  if (SkeletonPlays()) return skeletonNode->GetFrameCount();
  // Meshes may differ in length, so the longest decides: 30 and 45 frames give 45.
  double most = 0;
  for (const auto& [name, mesh] : nodes) most = std::max(most, mesh->GetFrameCount());
  return most;
}

void ModelNode::AddRetarget(const ModelNode& modelTarget) {
  // Both models need a shared skeleton; otherwise the call has no effect.
  if (skeletonNode && modelTarget.skeletonNode) skeletonNode->AddRetarget(*modelTarget.skeletonNode);
}

std::shared_ptr<TransNode> ModelNode::GetJoint(const std::string& name) const {
  return skeletonNode ? skeletonNode->GetJoint(name) : nullptr;
}

std::optional<std::vector<std::string>> ModelNode::GetJointNames() const {
  // Wrapping the list keeps a model without a skeleton (none) apart from a skeleton that has no
  // names to give (an empty list).
  return skeletonNode ? std::optional(skeletonNode->GetJointNames()) : std::nullopt;
}

std::optional<std::vector<std::string>> ModelNode::GetBoneRoots() const {
  return skeletonNode ? std::optional(skeletonNode->GetBoneRoots()) : std::nullopt;
}

std::optional<bool> ModelNode::CreateJoint(const std::string& name, double rotlimlow, double rotlimup) {
  // The skeleton's plain answer is wrapped, so false comes from the skeleton and none means there
  // is no skeleton.
  return skeletonNode ? std::optional(skeletonNode->CreateJoint(name, rotlimlow, rotlimup)) : std::nullopt;
}

std::optional<bool> ModelNode::SetTarget(const std::string& name, const maths::vector3& t) {
  // The skeleton's own answer is already optional here, so none does not prove that the skeleton
  // is missing. The same holds for the effector, root, link and update calls below.
  return skeletonNode ? skeletonNode->SetTarget(name, t) : std::nullopt;
}

std::optional<bool> ModelNode::CreateEffector(const std::string& name) {
  return skeletonNode ? skeletonNode->CreateEffector(name) : std::nullopt;
}

std::optional<bool> ModelNode::SetRootJoint(const std::string& name) {
  return skeletonNode ? skeletonNode->SetRootJoint(name) : std::nullopt;
}

std::optional<bool> ModelNode::LinkJoints(const std::string& j1, const std::string& j2) {
  return skeletonNode ? skeletonNode->LinkJoints(j1, j2) : std::nullopt;
}

void ModelNode::BuildKinematics() {
  // Gives no sign when the skeleton is missing; callers who need to know can test GetSkinNode
  // first.
  if (skeletonNode) skeletonNode->BuildKinematics();
}

std::optional<bool> ModelNode::UpdateKinematics() {
  return skeletonNode ? skeletonNode->UpdateKinematics() : std::nullopt;
}

}  // namespace glimmora::render
