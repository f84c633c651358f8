/*
 * Reaches the render queue, the effect scene and the garbage collector through the entry's runtime
 * at each call, and keeps no state of its own.
 */
#include "feature/entry_steps.h"

#include "engine/scene/scene_manager_extension.h"
#include "feature/script_garbage.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::feature {

render::RenderQueue& Queue(HostEntries& entry) {
  return entry.Runtime().Get<render::RenderQueue>();
}

std::shared_ptr<render::CameraNode> ActivateLayer(HostEntries& entry, std::string_view layer) {
  render::RenderQueue& queue = Queue(entry);
  // The layer is switched on before its camera is looked up, so the camera answered is the one
  // after activation.
  queue.Activate(layer);
  return queue.GetCamera(layer);
}

int LayerSequence(HostEntries& entry, std::string_view layer) {
  std::shared_ptr<render::CameraNode> camera = Queue(entry).GetCamera(layer);
  return camera ? camera->GetSequence() : 0;
}

tamrixcore::ScenePtr EffectScene(HostEntries& entry) {
  return entry.Runtime().Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
}

void CollectGarbage(HostEntries& entry) {
  entry.Runtime().Get<ScriptGarbage>().Collect();
}

bool AnsweredTrue(const std::optional<value::Values>& answer) {
  // Only the first value counts: no answer, an empty list and a falsy first value all give false,
  // whatever follows.
  return answer && !answer->empty() && answer->front().truthy();
}

}  // namespace glimmora::feature
