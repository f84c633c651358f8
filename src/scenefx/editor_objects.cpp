/*
 * Resolves a value from a bundle reader to its native node, through the script wrapper around it
 * or directly, and supplies the id key, the released test and the view target used with such
 * nodes.
 */
#include "scenefx/editor_objects.h"

#include "core/nodes/actor_node.h"
#include "platform/tamrixcore/framework.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/default_scene.h"

namespace glimmora::scenefx {

tamrixcore::NodePtr NativeNodeOf(const value::Value& object) {
  // The wrapper is tried first; a value whose table is no ActorNode fails this cast and is then
  // read as a plain node handle.
  if (auto wrapper = std::dynamic_pointer_cast<core::ActorNode>(object.asTable()))
    return std::dynamic_pointer_cast<tamrixcore::Node>(wrapper->GetNativeNode());
  return object.asHandleOf<tamrixcore::Node>();
}

bool IsScriptWrapper(const value::Value& object) {
  return std::dynamic_pointer_cast<core::ActorNode>(object.asTable()) != nullptr;
}

std::string ObjectKey(const tamrixcore::NodePtr& node) {
  return node ? std::to_string(node->GetObjectID()) : std::string();
}

bool IsGone(const std::shared_ptr<value::NativeObject>& object) {
  // The order matters: isReleased is asked only of an object that is there.
  return !object || object->isReleased();
}

tamrixcore::ScenePtr DefaultScene() {
  return render::GetDefaultScene();
}

tamrixcore::RenderTargetPtr MakeViewTarget(const tamrixcore::Framework& framework, bool depthStencil) {
  const maths::vector2 size = framework.GetResolution();
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, framework.GetViewport(), size));
  // Attachments are added before CreateResource, which comes last.
  if (depthStencil) target->MakeTextureAttachment(tamrixcore::TA_DEPTH_STENCIL);
  target->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  target->CreateResource();
  return target;
}

}  // namespace glimmora::scenefx
