#pragma once
// previewvideodetect: the source of the effect editor while it does not play. It offers the
// in-engine face detector's landmarks (the ML detectors' face input) and the camera picture the
// editor publishes as DEVICE_CAPTURE; everything else answers as the empty source does. It holds no
// state besides the one texture.
#include "detection_sources/base_video_detect.h"
#include "detection_sources/detection_names.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources {

class previewvideodetect : public basevideodetect {
 public:
  explicit previewvideodetect(runtime::Runtime& runtime) : runtime_(runtime) {}

  bool Offers(SourceOperation operation) const override;

  // A new array on every call: the Face detector's FACE_LANDMARK list of each face, pairwise, in
  // pixels; empty without faces or with the Face detector switched off.
  std::optional<PixelPoints> GetPixelFacekeypointArray() override;
  // The stream of a texture that shows DEVICE_CAPTURE, made at the first call and kept; null while
  // nothing with pixels is published under the name.
  tamrixcore::PixelStreamPtr GetVideoFrame() override;

 protected:
  FaceFrameSize* SharedFrameSize() override;

 private:
  runtime::Runtime& runtime_;
  tamrixcore::TexturePtr texture_;
};

}  // namespace glimmora::detection_sources
