#pragma once
// `pnpposture`: the full pose of each face from six landmarks (the eye corners, the nose and the
// chin) by EPnP, without the head angles. It estimates anew on every Update; its intrinsics are set
// once, at Initialize.
#include <string>

#include "detection/pose/posture.h"
#include "platform/pnp/epnp_shell.h"

namespace glimmora::detection {

class pnpposture : public PostureEstimator {
 public:
  // `source` gives the render view's size (the framework's resolution).
  explicit pnpposture(ViewSizeSource source) : source_(std::move(source)) {}

  // Intrinsics from the render view's size, all six head points as the model; the list empties.
  void Initialize(const CameraView* camera = nullptr) override;
  // One posture per face, in order; a face that cannot be placed gets an empty entry and a logged error.
  void Update(const FaceList& faces, const CameraView* maincamera = nullptr) override;

  const pnp::Intrinsics& GetIntrinsic() const { return solver_.GetIntrinsic(); }

 private:
  FrameSize ViewSize() const { return source_ ? source_() : FrameSize{0.0f, 0.0f}; }
  std::optional<Posture> Estimate(const faceinfo* face, const FrameSize& view, std::string& reason);

  ViewSizeSource source_;
  pnp::EPnPShell solver_;
  pnp::Points2 points_;
  bool initialized_ = false;
};

}  // namespace glimmora::detection
