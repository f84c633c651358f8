/*
 * Makes one native node in the default scene, keeps pointers to its components and forwards calls
 * to them. Calls on the node itself go through Native, which checks that it is still alive, while
 * calls on the render or the Spine component test only the stored pointer. If the constructor
 * finds no scene or gets no node, those pointers stay null and the calls do nothing or answer
 * false or null.
 */
#include "render/nodes/spine_node.h"

#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/scene.h"
#include "render/nodes/default_scene.h"

namespace glimmora::render {

using namespace tamrixcore;

SpineNode::SpineNode() : TransNode(BuildsOwnNodeTag{}) {
  // The boxes are made before anything can fail, because the TransNode setters write through them
  // without a null test.
  position = std::make_shared<maths::vector3>(0.0f);
  scale = std::make_shared<maths::vector3>(0.0f);
  ScenePtr scene = GetDefaultScene();
  // The qualified name is needed: plain SpineNode means this wrapper here, not the engine's class.
  auto native =
      scene ? std::dynamic_pointer_cast<tamrixcore::SpineNode>(scene->CreateNode(CT_SPINE_NODE)) : nullptr;
  if (!native) return;
  native->SetName("SpineNode");
  node = native;
  render = native->GetRenderComponent();
  spine = native->GetSpineComponent();
  trans = std::dynamic_pointer_cast<TransformComponent>(native->CreateComponent(CT_TRANSFORM));
}

std::shared_ptr<tamrixcore::SpineNode> SpineNode::Native() const {
  auto native = std::dynamic_pointer_cast<tamrixcore::SpineNode>(node);
  // A released node counts as missing, even though the wrapper still holds a pointer to it.
  return native && !native->isReleased() ? native : nullptr;
}

bool SpineNode::CreateResource(const std::string& atlas, const std::string& skel,
                               const std::string& material) {
  auto native = Native();
  if (!native || !spine || !render) return false;
  // Atlas and skeleton go to the same component as the same metadata type, so only the push order
  // tells them apart here. Keep the atlas first.
  spine->PushMetadata(std::make_shared<PathMetadata>(atlas));
  spine->PushMetadata(std::make_shared<PathMetadata>(skel));
  render->PushMetadata(std::make_shared<PathMetadata>(material));
  return native->CreateResource();
}

void SpineNode::SetTextureDiffuse(const TexturePtr& texture) {
  if (render) render->SetParameter("TEXTURE_DIFFUSE", value::Value(texture));
}

void SpineNode::PushAnimation(const std::string& name, bool loop, float delay) {
  if (spine) spine->PushAnimation(name, loop, delay);
}

void SpineNode::ClearAnimation() {
  if (spine) spine->ClearAnimation();
}

bool SpineNode::UpdateAnimation(double diff) {
  auto native = Native();
  return native && native->UpdateAnimation(diff);
}

bool SpineNode::SetSkin(const std::string& name) {
  return spine && spine->SetSkin(name);
}

std::shared_ptr<SpineBone> SpineNode::FindBone(const std::string& name) const {
  return spine ? spine->FindBone(name) : nullptr;
}

void SpineNode::SetShow(bool show) {
  // isshow starts as true, so a first SetShow(true) changes nothing. The flag is updated even when
  // there is no render.
  if (show == isshow) return;
  isshow = show;
  if (!render) return;
  show ? render->SetRenderProperty(RP_SHOW) : render->EraseRenderProperty(RP_SHOW);
}

void SpineNode::BindPose() {
  if (auto native = Native()) native->BindPose();
}

void SpineNode::SetSequence(int sequence) {
  if (render) render->SetSequence(sequence);
}

}  // namespace glimmora::render
