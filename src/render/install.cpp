#include "render/install.h"

#include "render/filter/filter_queue.h"
#include "render/particles/particle_update_service.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::render {

void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("render", {"engine"})) return;
  runtime.Provide<RenderQueue>();
  runtime.Provide<FilterQueue>();
  runtime.Provide<ParticleUpdateService>();
}

}  // namespace glimmora::render
