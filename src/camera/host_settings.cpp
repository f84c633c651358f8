/*
 * Hands four of the host's settings to core::SetFlags in one call; the seed time and test package
 * are read elsewhere.
 */
#include "camera/host_settings.h"

namespace glimmora::camera {

void HostSettings::Apply() const {
  core::SetFlags({.editor = editor, .platform = platform, .product = appQam, .profiler = profiler});
}

}  // namespace glimmora::camera
