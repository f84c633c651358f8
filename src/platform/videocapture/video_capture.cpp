/*
 * Makes a new, still unopened AsyncVideoCapture per call, unless a maker is set to supply the
 * object.
 */
#include "platform/videocapture/video_capture.h"

#include "platform/videocapture/async_video_capture.h"

namespace glimmora::videocapture {

std::unique_ptr<VideoCapture> CaptureModule::Create() const {
  if (maker_) return maker_();
  return std::make_unique<AsyncVideoCapture>();
}

}  // namespace glimmora::videocapture
