#pragma once
// The components that skinned and deformed meshes carry. The mesh, skeleton and blend-shape files are
// read by the GPU side; these components hold what loading and scripts set and read: a skeleton's
// joints (nodes found by name) and the nodes attached to them, blend-shape targets and weights, a
// model's bind box, a joint's matrix, and a skin's binding to its skeleton.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/maths/maths.h"
#include "platform/tamrixcore/bounding_box.h"
#include "platform/tamrixcore/component.h"

namespace glimmora::tamrixcore {

class SkeletonComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit SkeletonComponent(const std::shared_ptr<Node>& host) : IComponent(CT_SKELETON, host) {}

  // Skinning kind: 0 when the bones carry scale (matrix skinning), 1 otherwise.
  int SkinningKind = 0;

  // Declares a joint by name (the skeleton file's loader does, or a test); a name declared again
  // takes the new node. False for an empty name or an absent or deleted node.
  bool AddJoint(std::string name, const std::shared_ptr<Node>& node);
  // The joint node of that name, or null (unknown, or deleted since).
  std::shared_ptr<Node> GetJoint(std::string_view name) const;
  // Joint names in declaration order.
  std::vector<std::string> GetJointNames() const;
  // Attaches the node under the named joint; false with a message for an unknown joint.
  bool AttachNodeToJoint(std::string_view jointName, const std::shared_ptr<Node>& node);

  // Skeletons that follow this one's pose.
  bool AddRetargetComponent(const std::shared_ptr<SkeletonComponent>& other);
  std::vector<std::shared_ptr<SkeletonComponent>> GetRetargets() const;

 private:
  std::vector<std::pair<std::string, std::weak_ptr<Node>>> joints_;
  std::vector<std::weak_ptr<SkeletonComponent>> retargets_;
};

class BlendShapeComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit BlendShapeComponent(const std::shared_ptr<Node>& host) : IComponent(CT_BLENDSHAPE, host) {}

  // Appends a target (its vertex file); targets count from 1, a path given twice is two targets.
  void AddTarget(std::string path) {
    targets_.push_back(std::move(path));
    weights_.push_back(0.0);
  }
  const std::vector<std::string>& GetTargets() const { return targets_; }
  // One weight per target, the first for target 1; missing weights are 0, extra ones are dropped.
  void SetBlendShapeWeights(const std::vector<double>& weights);
  const std::vector<double>& GetBlendShapeWeights() const { return weights_; }

 private:
  std::vector<std::string> targets_;
  std::vector<double> weights_;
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

// A mesh's binding to the skeleton that deforms it.
class SkinComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit SkinComponent(const std::shared_ptr<Node>& host) : IComponent(CT_SKIN, host) {}
  bool HasScale = false;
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
