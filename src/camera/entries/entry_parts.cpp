/*
 * Small steps shared by the entries of `main`: reaching the render queue, the effect scene and the
 * garbage collector through the entry's runtime, and reading loosely typed arguments and answers
 * with a fallback in place of an error.
 */
#include "camera/entries/entry_parts.h"

#include "camera/camera_entry.h"
#include "camera/entries/script_garbage.h"
#include "engine/scene/scene_manager_extension.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::camera {

render::RenderQueue& Queue(CameraEntry& entry) {
  return entry.Runtime().Get<render::RenderQueue>();
}

std::shared_ptr<render::CameraNode> ActivateLayer(CameraEntry& entry, std::string_view layer) {
  render::RenderQueue& queue = Queue(entry);
  queue.Activate(layer);
  return queue.GetCamera(layer);
}

// A layer without a camera counts as sequence 0.
int LayerSequence(CameraEntry& entry, std::string_view layer) {
  std::shared_ptr<render::CameraNode> camera = Queue(entry).GetCamera(layer);
  return camera ? camera->GetSequence() : 0;
}

tamrixcore::ScenePtr EffectScene(CameraEntry& entry) {
  return entry.Runtime().Get<engine::SceneManagerExtension>().GetOrCreateScene("glimmoraScene");
}

void CollectGarbage(CameraEntry& entry) {
  entry.Runtime().Get<ScriptGarbage>().Collect();
}

// A missing entry, an empty answer and a false first value all count as not true.
bool AnsweredTrue(const std::optional<value::Values>& answer) {
  return answer && !answer->empty() && answer->front().truthy();
}

double NumberArg(const value::Values& args, std::size_t index) {
  return value::Arg(args, index).asNumber().value_or(0);
}

// If asInteger gives nothing, the number is cut towards zero, so 2.7 becomes 2 and -2.7 becomes
// -2; what is no number reads as 0.
std::int64_t IntegerArg(const value::Values& args, std::size_t index) {
  const value::Value& value = value::Arg(args, index);
  if (std::optional<std::int64_t> integer = value.asInteger()) return *integer;
  return static_cast<std::int64_t>(value.asNumber().value_or(0));
}

}  // namespace glimmora::camera
