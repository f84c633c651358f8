/*
 * Binds the lifts' services to one runtime. The frames are built at once, while the queue,
 * material system and camera source are looked up inside the lambdas on each call.
 */
#include "facelift/lift_services.h"

#include "detection_sources/videodecet.h"
#include "facelift/uniform_slots.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/shader_entity.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::facelift {

LiftServices LiftServices::Of(runtime::Runtime& runtime) {
  LiftServices services;
  services.frames = SinglePassServices::Of(runtime);
  // Each lambda holds the runtime by reference, so the runtime must outlive the returned services
  // and their copies.
  services.fileAfter = [&runtime](const render::FiledObject& object) {
    runtime.Get<render::RenderQueue>().After(object);
  };
  services.filePrev = [&runtime](const render::FiledObject& object) {
    runtime.Get<render::RenderQueue>().Prev(object);
  };
  services.newSlot = [&runtime](std::string_view name) {
    return RegisterUniformSlot(runtime.Get<tamrixcore::Engine>().GetMaterialSystem(),
                               runtime.Get<tamrixcore::ShaderEntity>(), name);
  };
  services.cameraTexture = [&runtime] {
    return runtime.Get<detection_sources::videodecet>().Source().GetVideoTexture();
  };
  return services;
}

}  // namespace glimmora::facelift
