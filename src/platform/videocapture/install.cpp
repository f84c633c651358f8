#include "platform/videocapture/install.h"

#include "platform/videocapture/video_capture.h"
#include "runtime/runtime.h"

namespace glimmora::videocapture {

void Install(runtime::Runtime& runtime) {
  runtime.Provide<CaptureModule>();
}

}  // namespace glimmora::videocapture
