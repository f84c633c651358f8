#pragma once
// SpineNode: the node wrapper of 2D skeletal animations in the Spine format (an atlas, a skeleton
// file and a material), played from a queue of named animations with loop flags and delays. It
// builds its own native node (CT_SPINE_NODE in the default scene, named "SpineNode") with its render,
// its Spine component and a transform, without running the base wrappers' constructors, so no second
// native node is made; the TransNode operations work on it all the same. The owner calls
// UpdateAnimation every frame with the frame time.
#include <memory>
#include <string>

#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/spine_component.h"
#include "render/nodes/trans_node.h"

namespace glimmora::render {

class SpineNode : public TransNode {
 public:
  SpineNode();

  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::shared_ptr<tamrixcore::SpineComponent> spine;
  bool isshow = true;

  // The engine's answer for the node's resource.
  bool CreateResource(const std::string& atlas, const std::string& skel, const std::string& material);
  void SetTextureDiffuse(const tamrixcore::TexturePtr& texture);
  void PushAnimation(const std::string& name, bool loop, float delay);
  void ClearAnimation();
  bool UpdateAnimation(double diff);
  bool SetSkin(const std::string& name);
  std::shared_ptr<tamrixcore::SpineBone> FindBone(const std::string& name) const;
  void SetShow(bool show);
  void BindPose();
  void SetSequence(int sequence);

 private:
  std::shared_ptr<tamrixcore::SpineNode> Native() const;
};

}  // namespace glimmora::render
