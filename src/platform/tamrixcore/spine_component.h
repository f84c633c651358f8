#pragma once
// SpineComponent: the Spine part of a Spine node. It takes the atlas and then the skeleton file as
// path descriptions, loads both at the node's CreateResource, and plays the skeleton: an animation
// queue (PushAnimation with loop and delay), skins and bones by name, the bind pose. Every update
// rewrites the node's render mesh with one textured quad per shown region attachment.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/spine/animation_state.h"
#include "platform/spine/atlas.h"
#include "platform/spine/skeleton.h"
#include "platform/tamrixcore/engine_type.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/native_object.h"

namespace glimmora::tamrixcore {

// A bone as FindBone answers it: a view of the skeleton's bone, valid while the skeleton is loaded.
class SpineBone : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  SpineBone(std::string name, std::weak_ptr<spine::Skeleton> skeleton)
      : name_(std::move(name)), skeleton_(std::move(skeleton)) {}
  const std::string& GetName() const { return name_; }
  // World position and rotation (degrees); zeros once the skeleton is gone.
  maths::vector2 GetWorldPosition() const;
  float GetWorldRotation() const;

 private:
  std::string name_;
  std::weak_ptr<spine::Skeleton> skeleton_;
};

class SpineComponent : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  // The atlas first, then the skeleton; false, logged, for anything but a path description.
  bool PushMetadata(const MetadataPtr& metadata);
  // Reads the atlas, its first page's picture and the skeleton; false, logged, when one is missing or
  // broken (whatever was loaded before stays).
  bool Load();
  bool isLoaded() const { return skeleton_ != nullptr; }

  bool PushAnimation(const std::string& name, bool loop, float delay);
  void ClearAnimation();
  std::vector<std::string> GetAllAnimationNames() const;
  bool SetSkin(const std::string& name);
  std::shared_ptr<SpineBone> FindBone(const std::string& name) const;
  void BindPose();
  // Advances the queue and poses the skeleton; false before Load.
  bool Update(float seconds);
  // The drawn quads of the current pose and the page picture.
  std::vector<spine::DrawnQuad> Quads() const;
  const TexturePtr& GetPageTexture() const { return page_; }

  // The last animation pushed and the skin set, as stored members.
  std::string AnimationName, SkinName;
  bool AnimationLoop = false;
  double AnimationDelay = 0.0;

 private:
  std::vector<std::string> paths_;
  std::optional<spine::Atlas> atlas_;
  std::shared_ptr<const spine::SkeletonData> data_;
  std::shared_ptr<spine::Skeleton> skeleton_;
  spine::AnimationState state_;
  TexturePtr page_;
};

}  // namespace glimmora::tamrixcore
