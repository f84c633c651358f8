/*
 * Creates particle nodes from game files and files them in the render queue, and destroys them
 * again through the caller's pointer.
 */
#include "minigame/manipulatepartical/emitters.h"

#include "minigame/package_files.h"
#include "platform/tamrixcore/engine.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::minigame::manipulatepartical {

std::shared_ptr<render::ParticleNode> MakeEmitter(runtime::Runtime& runtime, const std::string& path,
                                                  const std::optional<std::string>& queue,
                                                  const std::string& who) {
  const std::optional<std::string> file = GameFile(runtime, path, who);
  // Refused before a node exists, so nothing is left in the queue for a bad path.
  if (!file) return nullptr;
  auto emitter = std::make_shared<render::ParticleNode>(runtime.Get<tamrixcore::Engine>());
  emitter->CreateResource(*file);
  runtime.Get<render::RenderQueue>().Queue(render::LayerId(queue.value_or("Sticker")), emitter);
  return emitter;
}

void DestroyEmitter(std::shared_ptr<render::ParticleNode>& emitter) {
  // Destroy comes first because reset merely drops this reference, and the node was also handed to
  // the queue.
  if (emitter) emitter->Destroy();
  emitter.reset();
}

}  // namespace glimmora::minigame::manipulatepartical
