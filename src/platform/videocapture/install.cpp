/*
 * Registers CaptureModule with a runtime, and names tamrixcore and corelib as the libraries that
 * have to be installed before this one.
 */
#include "platform/videocapture/install.h"

#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/videocapture/video_capture.h"
#include "runtime/runtime.h"

namespace glimmora::videocapture {

constexpr runtime::Library kLibrary{"videocapture", {&tamrixcore::kLibrary, &corelib::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<CaptureModule>();
}

}  // namespace glimmora::videocapture
