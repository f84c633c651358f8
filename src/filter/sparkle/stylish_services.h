#pragma once
// What the sparkle and line effects work with: the render queue whose layer they draw on, the file
// service, the engine's framework (resolution and render device) and the camera frame of the current
// update (by default the detection source's video texture, asked at each call).
#include <functional>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/tamrixcore_fwd.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

struct StylishSlotServices {
  render::RenderQueue& queue;
  corelib::IFileSystem& files;
  tamrixcore::Framework& framework;
  std::function<tamrixcore::TexturePtr()> cameraFrame;

  // The runtime's own.
  static StylishSlotServices Of(runtime::Runtime& runtime);
};

}  // namespace glimmora::filter
