#pragma once
// SkeletonNode: a TransNode that owns a skeleton shared by several skinned meshes, the key-frame
// animation that moves it and, from the first CreateJoint on, a kinematics component. One of the
// four set-ups loads it once (none of them reports whether the engine could read its files); the
// playback controls are MeshNode's.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/kinematics_component.h"
#include "platform/tamrixcore/mesh_components.h"
#include "render/nodes/animation_controls.h"
#include "render/nodes/trans_node.h"

namespace glimmora::render {

// One animation of a model folder: its key-frame path, scale flag and frame count.
struct AnimationInfo {
  std::string name;
  bool hasscale = false;
  double framecount = 0;
};

class SkeletonNode : public TransNode, public AnimationControls<SkeletonNode> {
 public:
  SkeletonNode();

  std::shared_ptr<tamrixcore::SkeletonComponent> skeleton;
  std::shared_ptr<tamrixcore::AnimationComponent> animation;
  std::optional<double> framecount;
  std::shared_ptr<tamrixcore::KinematicsComponent> ik;

  // Set-ups: one animation; a list of animations (the scale flag given apart); a retarget of another
  // model's animation; a list of (key-frame path, frame count) pairs with one skinning kind.
  void SetSkeletonAndAnims(const std::string& skeletonpath, const std::optional<AnimationInfo>& aniInfo);
  void SetSkeletonAndAnims2(const std::string& skeletonpath,
                            const std::optional<std::vector<AnimationInfo>>& aniInfo, bool hasScale);
  void SetRetargetSkeletonAndAnims(const std::string& skeletonpath, const AnimationInfo& aniInfo,
                                   const std::string& retarget_skeletonpath,
                                   const AnimationInfo& retarget_aniInfo);
  void CreateResource(const std::string& skeletonPath, int skeletonType,
                      const std::vector<std::pair<std::string, double>>& animationList);

  // The component of the playback controls (UpdateAnimation, SetLoop, Reset, Play, Stop).
  tamrixcore::AnimationComponent* PlayedAnimation() const { return animation.get(); }
  void SetAnimationInterval(double from, double to);
  // The recorded frame count; 0 when none is recorded (list and path-list set-ups).
  double GetFrameCount() const { return framecount.value_or(0.0); }

  std::shared_ptr<tamrixcore::SkeletonComponent> GetSkeletonComponent() const { return skeleton; }
  void AddRetarget(const SkeletonNode& target);
  void AttachNodeToJoint(const std::string& jointName, const VirtualNode& other);
  // A view over the joint (its node and transform, fresh position and scale), or none with the
  // error "unkown joint with name '<name>'".
  std::shared_ptr<TransNode> GetJoint(const std::string& name) const;
  std::vector<std::string> GetJointNames() const;
  std::vector<std::string> GetBoneRoots() const;

  // Kinematics: the component is made by the first CreateJoint; before it, the others answer none.
  bool CreateJoint(const std::string& name, double rotlimlow, double rotlimup);
  std::optional<bool> CreateEffector(const std::string& name);
  std::optional<bool> SetRootJoint(const std::string& name);
  std::optional<bool> LinkJoints(const std::string& j1, const std::string& j2);
  std::optional<bool> SetTarget(const std::string& name, const maths::vector3& t);
  void BuildKinematics();
  std::optional<bool> UpdateKinematics();

 private:
  void MakeAnimation();
  void LoadSkeleton(int kind, const std::string& path);
};

}  // namespace glimmora::render
