/*
 * Collects the services from the runtime. The camera frame is a callback that looks up the video
 * texture when called, so the runtime must outlive the struct.
 */
#include "filter/sparkle/stylish_services.h"

#include "detection_sources/videodecet.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::filter {

StylishSlotServices StylishSlotServices::Of(runtime::Runtime& runtime) {
  return {runtime.Get<render::RenderQueue>(), runtime.Get<corelib::IFileSystem>(),
          runtime.Get<tamrixcore::Engine>().GetFramework(),
          [&runtime] { return runtime.Get<detection_sources::videodecet>().Source().GetVideoTexture(); }};
}

}  // namespace glimmora::filter
