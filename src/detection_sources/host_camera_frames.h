#pragma once
// HostCameraFrames: the pixels of the camera frames a host hands beside its camera texture, one
// service per runtime. A host that has the frame's pixels (the host API's SetCameraFrame) hands them
// here under the id of the texture it uploaded them to, before it hands the texture to the entry
// (SetVideoTexture); the device source then gives detectors and the host's OnUpdateStream those
// pixels as the frame's stream. A texture id with no pixels handed keeps the stream of one pixel.
#include <cstdint>
#include <map>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::detection_sources {

struct HandedCameraFrame {
  tamrixcore::PixelStreamPtr rgba;  // PF_R8G8B8A8: what the texture shows
  tamrixcore::PixelStreamPtr yuv;   // PF_YUV420P (Y, U, V planes packed), for frames handed as YUV
};

class HostCameraFrames {
 public:
  // Replaces what was handed for the texture id.
  void Hand(std::uint32_t textureId, HandedCameraFrame frame);
  // What was last handed for the texture id, or null.
  const HandedCameraFrame* For(std::uint32_t textureId) const;

 private:
  std::map<std::uint32_t, HandedCameraFrame> frames_;
};

}  // namespace glimmora::detection_sources
