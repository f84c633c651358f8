#pragma once
// EPnPShell: the full pose (rotation and position) of a model from its pixels alone, by EPnP
// (epnp.h) refined with Gauss-Newton on the reprojection error. Needs at least four model points that
// span three dimensions.
#include <optional>

#include "platform/pnp/epnp.h"
#include "platform/pnp/pose_shell.h"

namespace glimmora::pnp {

class EPnPShell : public PoseShell {
 public:
  // One pixel per model point. False (no pose, LastError set) for points that are not finite, a count
  // that differs from the model's, points in one place, or no pose in front of the camera.
  bool Estimates(const Points2& pixels);

 protected:
  std::string AcceptModel(const Points3& points) override;

 private:
  std::optional<EpnpModel> epnp_;
};

}  // namespace glimmora::pnp
