/*
 * Finds what carries the sequence of a filed object, and turns the weak entry of a layer back into
 * an object that can be used.
 */
#include "render/queue/queue_object.h"

#include "platform/tamrixcore/render_component.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/render_node.h"

namespace glimmora::render {

bool FiledObject::IsGone() const {
  return render::IsGone(NativeNode());
}

void FiledObject::SetSequence(int sequence) const {
  if (wrapper) {
    // A QueueObject that answers false falls through to the wrapper's camera or render, and a
    // wrapper that is neither falls through to its native node's render component.
    if (auto* ordered = dynamic_cast<QueueObject*>(wrapper.get());
        ordered && ordered->SetQueueSequence(sequence))
      return;
    if (auto* camera = dynamic_cast<CameraNode*>(wrapper.get())) return camera->SetSequence(sequence);
    if (auto* render = dynamic_cast<RenderNode*>(wrapper.get())) return render->SetSequence(sequence);
  }
  const tamrixcore::NodePtr node = NativeNode();
  if (!node) return;
  if (auto render = node->GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
    render->SetSequence(sequence);
}

FiledObject FiledEntry::Lock() const {
  FiledObject object;
  object.wrapper = wrapper.lock();
  // The bare node is tried only when no wrapper is alive.
  if (!object.wrapper) object.bare = bare.lock();
  return object;
}

}  // namespace glimmora::render
