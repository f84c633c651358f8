#pragma once
// The components that skinned and deformed meshes carry: a skeleton (its file read into one joint
// node a joint under the skeleton's node, or joints declared by hand), blend-shape targets (mesh
// files) and weights, a model's bind box, a joint's matrix, and a skin's binding to its skeleton.
// The deformed vertices themselves are computed by mesh_deformation.h each frame.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "maths/maths.h"
#include "platform/meshfile/mesh_data.h"
#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::tamrixcore {

class SkeletonComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit SkeletonComponent(const std::shared_ptr<Node>& host) : IComponent(CT_SKELETON, host) {}

  // Skinning kind: 0 when the bones carry scale (matrix skinning), 1 otherwise.
  int SkinningKind = 0;

  // A skeleton file (SkeletonFileMetaData) or a skeleton driven by another model's key frames
  // (SkeletonRetargetFileMetadata); false with a message for anything else.
  bool PushMetadata(const MetadataPtr& metadata);
  // Reads the skeleton file: a node a joint (named after it, with a transform in the bind pose)
  // under its parent joint, the roots under the skeleton's node; for a retarget also the other
  // model's key frames, which the skeleton then plays in a loop, joint by joint name. False with a
  // logged message when a file cannot be read; the joints made before stay.
  bool CreateResource();
  bool isReady() const { return ready_ && !isReleased(); }
  // The skeleton file last described (the stored member "SkeletonPath"; empty until one is).
  const std::string& SkeletonPath() const { return path_; }
  // The joints without a parent, in file order.
  std::vector<std::string> GetBoneRoots() const;
  // The joint's skinning matrix in the space of the skeleton's node: its posed matrix times the
  // inverse of its bind-pose matrix (the identity for a joint of no bind pose); none for an unknown
  // joint.
  std::optional<maths::Matrix44> SkinningMatrix(std::string_view joint) const;
  // The frame count of a retarget's key frames (0 otherwise).
  std::uint32_t RetargetFrameCount() const { return retargetFrames_ ? retargetFrames_->frameCount : 0; }

  // Animations of its own: each key-frame file pushed (KeyFrameFileMetaData) is one animation named
  // by its path, read by CreateResource and played through the component's clock on every update.
  // SetAnimationInterval sets the playing interval (frames from 0, both ends included) of the
  // animation pushed last; SetDefaultAnimation makes a pushed path the animation played (it plays
  // from the start of its interval, once unless SetLoop(true)). False for a path never pushed.
  bool SetAnimationInterval(double from, double to);
  bool SetDefaultAnimation(const std::string& path);
  void SetLoop(bool loop);
  // Without a frame, back to the start of the interval; with one, to that frame (kept inside it);
  // the animation plays on from there, even one that had played out.
  void Reset(std::optional<double> frame = std::nullopt);
  // The key-frame paths in push order, the one played (empty for none) and its clock.
  std::vector<std::string> GetAnimationNames() const;
  const std::string& GetDefaultAnimation() const { return current_; }
  const AnimationClock& AnimationPlayer() const { return clock_; }

  // Declares a joint by name (the skeleton file's loader does, or a test); a name declared again
  // takes the new node. False for an empty name or an absent or deleted node.
  bool AddJoint(std::string name, const std::shared_ptr<Node>& node);
  // The joint node of that name, or null (unknown, or deleted since).
  std::shared_ptr<Node> GetJoint(std::string_view name) const;
  // Joint names in declaration order.
  std::vector<std::string> GetJointNames() const;
  // A joint's id is its position in the skeleton file (from 0; its declaration position for joints
  // declared by hand); its index is its position among the declared joints (GetJointNames). The
  // index of a joint id, or none for an id the skeleton does not hold.
  std::optional<int> GetJointIndexByID(int id) const;
  // The joint node at an index, or null (past the joints, or deleted since).
  std::shared_ptr<Node> GetJointByIndex(int index) const;
  // The number of declared joints (the indices run from 0 below it).
  int GetJointCount() const { return static_cast<int>(joints_.size()); }
  // The id of the joint at an index (GetJointIndexByID the other way), or none past the joints or
  // for a joint declared by hand beside a skeleton file that does not hold its name.
  std::optional<int> GetJointIDByIndex(int index) const;
  // Attaches the node under the named joint; false with a message for an unknown joint.
  bool AttachNodeToJoint(std::string_view jointName, const std::shared_ptr<Node>& node);

  // Skeletons that follow this one's pose: after every pose change their joints of the same names
  // take this skeleton's joint rotations.
  bool AddRetargetComponent(const std::shared_ptr<SkeletonComponent>& other);
  std::vector<std::shared_ptr<SkeletonComponent>> GetRetargets() const;
  // Copies the joint rotations to the retargets (the animation component calls it after posing).
  void PoseRetargets() const;

 protected:
  void OnUpdate(double timespan) override;

 private:
  bool LoadJoints(const std::string& path);
  std::vector<std::pair<std::string, std::weak_ptr<Node>>> joints_;
  std::vector<std::weak_ptr<SkeletonComponent>> retargets_;
  std::string path_, retargetKeyFramesPath_;
  std::shared_ptr<const meshfile::Skeleton> bind_;
  std::shared_ptr<const meshfile::KeyFrames> retargetFrames_;
  AnimationClock retargetClock_;
  struct OwnAnimation {
    std::string path;
    std::pair<double, double> interval{0.0, -1.0};  // a reversed pair: the whole clip
    std::shared_ptr<const meshfile::KeyFrames> frames;
  };
  const OwnAnimation* FindAnimation(std::string_view path) const;
  void StartAnimation();
  void PoseAnimation() const;
  std::vector<OwnAnimation> animations_;
  std::string current_;
  AnimationClock clock_;
  bool ready_ = false;
};

class BlendShapeComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit BlendShapeComponent(const std::shared_ptr<Node>& host) : IComponent(CT_BLENDSHAPE, host) {}

  // Appends a target (its vertex file) under a name, by default the file's name without its folder
  // and its ".mesh" (what `glimmora mesh import` writes is <mesh>_<target>.mesh); targets count from
  // 1, a path given twice is two targets.
  void AddTarget(std::string path, std::string name = {});
  void ClearTargets() {
    targets_.clear();
    names_.clear();
    weights_.clear();
    meshes_.clear();
  }
  // The targets' names, in target order: the morph component's channels (morpher_component.h).
  const std::vector<std::string>& GetTargetNames() const { return names_; }
  // The weight of target `index` (from 0); an index past the targets does nothing.
  void SetWeight(std::size_t index, double weight) {
    if (index < weights_.size()) weights_[index] = weight;
  }
  // A target's vertex file (FileVertexMetadata) appended; false with a message for anything else.
  bool PushMetadata(const MetadataPtr& metadata);
  // Reads every target's mesh file; false with a logged message when one cannot be read or does
  // not have the vertex count of the mesh of the node's render.
  bool CreateResource();
  // The targets' meshes, in target order, once created.
  const std::vector<std::shared_ptr<const meshfile::Mesh>>& TargetMeshes() const { return meshes_; }
  const std::vector<std::string>& GetTargets() const { return targets_; }
  // One weight per target, the first for target 1; missing weights are 0, extra ones are dropped.
  void SetBlendShapeWeights(const std::vector<double>& weights);
  const std::vector<double>& GetBlendShapeWeights() const { return weights_; }
  // The weights to write in place, one per target.
  std::span<double> MutableBlendShapeWeights() { return weights_; }

 private:
  std::vector<std::string> targets_, names_;
  std::vector<double> weights_;
  std::vector<std::shared_ptr<const meshfile::Mesh>> meshes_;
};

// The bind box of a model: the union of its meshes' boxes.
class BindComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit BindComponent(const std::shared_ptr<Node>& host) : IComponent(CT_BIND, host) {}
  void SetBindBox(const BoundingBox& box) { box_ = box; }
  // Grows the box to hold another.
  void AddBindBox(const BoundingBox& box);
  const BoundingBox& GetBindBox() const { return box_; }
  // The box as the model's meshes give it (what physics shapes are sized from).
  const BoundingBox& GetOriginalBindBox() const { return box_; }

 private:
  BoundingBox box_;
};

// A joint's transform given as a whole matrix (skeleton joints carry it instead of a transform).
class MatrixTransformComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit MatrixTransformComponent(const std::shared_ptr<Node>& host)
      : IComponent(CT_TRANSFORM_MARTIX, host) {}
  void SetMatrix(const maths::Matrix44& m) { matrix_ = m; }
  const maths::Matrix44& GetMatrix() const { return matrix_; }

 private:
  maths::Matrix44 matrix_{1.0f};
};

// A mesh's binding to the skeleton that deforms it; a skin bound to none is deformed by the
// skeleton of its own node, when it has one (a stored model: skeleton, skin and mesh on one node).
class SkinComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit SkinComponent(const std::shared_ptr<Node>& host) : IComponent(CT_SKIN, host) {}
  // True: matrix skinning (bones carry scale); false: dual-quaternion skinning.
  bool HasScale = false;
  void SetHasScale(bool scale) { HasScale = scale; }
  bool SetSkeletonComponent(const std::shared_ptr<SkeletonComponent>& skeleton) {
    return BindSkeleton(skeleton);
  }
  // False for an absent or deleted skeleton.
  bool BindSkeleton(const std::shared_ptr<SkeletonComponent>& skeleton);
  std::shared_ptr<SkeletonComponent> GetSkeleton() const;

 private:
  std::weak_ptr<SkeletonComponent> skeleton_;
};

// A trail behind a moving node: drawn by the render side; it carries the resource type and sequence
// that callers copy from their cameras.
class TrailsRenderComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit TrailsRenderComponent(const std::shared_ptr<Node>& host) : IComponent(CT_TRAILSRENDER, host) {}
  int GetResourceType() const { return resourceType_; }
  void SetResourceType(int type) { resourceType_ = type; }
  int GetSequence() const { return sequence_; }
  void SetSequence(int sequence) { sequence_ = sequence; }

 private:
  int resourceType_ = 0;
  int sequence_ = 0;
};

}  // namespace glimmora::tamrixcore
