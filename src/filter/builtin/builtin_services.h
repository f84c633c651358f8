#pragma once
// What the runtime's own filter main scripts work with, handed to each when it is made; all of it
// outlives the scripts (the runtime's services, the selected detection source).
#include "core/core_fwd.h"
#include "filter/builtin/filter_sound.h"
#include "platform/corelib/file_system_fwd.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::detection_sources {
class basevideodetect;
}
namespace glimmora::filter {

class ScriptObjects;

struct BuiltinFilterServices {
  render::RenderQueue& queue;
  corelib::IFileSystem& files;
  ScriptObjects& objects;
  detection_sources::basevideodetect& detection;
  core::SharedRandom& random;
  render::historicalframe& ring;
  SoundMaker sounds;
};

// The runtime's services, the selected detection source and the runtime's sound players.
BuiltinFilterServices ServicesOf(runtime::Runtime& runtime);

}  // namespace glimmora::filter
