/*
 * Gathers the services a built-in main script needs into one struct of references, plus a sound
 * maker.
 */
#include "filter/builtin/builtin_services.h"

#include "core/helpers/shared_random.h"
#include "detection_sources/videodecet.h"
#include "filter/api/script_objects.h"
#include "platform/corelib/file_system.h"
#include "render/frames/historical_frame.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::filter {

// The initialisers follow the member order of the struct. The detection source is chosen at this
// call, and the reference cannot be rebound for that script afterwards.
BuiltinFilterServices ServicesOf(runtime::Runtime& runtime) {
  return {runtime.Get<render::RenderQueue>(),
          runtime.Get<corelib::IFileSystem>(),
          runtime.Get<ScriptObjects>(),
          runtime.Get<detection_sources::videodecet>().Source(),
          runtime.Get<core::SharedRandom>(),
          runtime.Get<render::historicalframe>(),
          SoundPlayerMaker()};
}

}  // namespace glimmora::filter
