#include "beauty/face_lift_driver.h"

#include <memory>

#include "core/logging.h"
#include "render/nodes/camera_node.h"

namespace glimmora::beauty {

std::string_view FaceLiftDriver::Name() const {
  switch (Kind()) {
    case FaceLiftKind::NewFaceLift:
      return "newfacelift";
    case FaceLiftKind::FaceLift:
      return "facelift";
    case FaceLiftKind::PerType:
      break;
  }
  return "facelift_dovra";
}

std::size_t FaceLiftDriver::WarpCoefficients() const {
  switch (Kind()) {
    case FaceLiftKind::NewFaceLift:
      return 5;
    case FaceLiftKind::FaceLift:
      return 3;
    case FaceLiftKind::PerType:
      break;
  }
  return 0;
}

void FaceLiftStandIn::Initialize(std::shared_ptr<render::CameraNode> camera) {
  camera_ = std::move(camera);
  enabled_ = true;
  // Opening again also zeroes earlier coefficients; per-type levels live in their own map and
  // stay.
  levels_.assign(WarpCoefficients(), 0.0);
}

value::FunctionPtr FaceLiftStandIn::NewframeCallback() {
  // The same object has to come back each time, since removal from the detection input is asked
  // for with it. It captures this, so it must not run after the driver is destroyed.
  if (!callback_)
    callback_ = value::MakeFunction(std::string(Name()) + ":NewframeCallback", [this](const value::Values&) {
      OnNewFrame();
      return value::Values{};
    });
  return callback_;
}

void FaceLiftStandIn::Release() {
  camera_.reset();
  // Callers fetch the callback for removal before this, because GetNewframeCallback returns null
  // afterwards.
  callback_.reset();
  levels_.clear();
  typeLevels_.clear();
}

void FaceLiftStandIn::setWarpLevel(const std::vector<double>& coefficients) {
  if (kind_ == FaceLiftKind::PerType) {
    core::ERROR("facelift_dovra: setWarpLevel is the coefficient drivers'");
    return;
  }
  // As many as the driver has: the first ones given, the others as they were.
  for (std::size_t i = 0; i < levels_.size() && i < coefficients.size(); ++i) levels_[i] = coefficients[i];
}

void FaceLiftStandIn::SetLevel(std::size_t index, double value) {
  // Also refuses everything before Initialize, when the list is empty, and the chin on a driver
  // with fewer than three coefficients.
  if (index >= levels_.size()) {
    core::ERROR(std::string(Name()) + ": no warp coefficient " + std::to_string(index + 1));
    return;
  }
  levels_[index] = value;
}

void FaceLiftStandIn::setWarpLevelforType(std::int64_t typeId, double coef, std::int64_t version) {
  if (kind_ != FaceLiftKind::PerType) {
    core::ERROR(std::string(Name()) + ": setWarpLevelforType is the per-type driver's");
    return;
  }
  typeLevels_[typeId] = coef;
  version_ = version;
}

void FaceLiftStandIn::OnNewFrame() {
  if (Initialized() && enabled_) ++warpedFrames_;
}

FaceLiftDrivers::FaceLiftDrivers() {
  // Of() indexes by the enum's value, so this order must match the declaration of FaceLiftKind.
  for (FaceLiftKind kind : {FaceLiftKind::NewFaceLift, FaceLiftKind::FaceLift, FaceLiftKind::PerType})
    drivers_.push_back(std::make_unique<FaceLiftStandIn>(kind));
}

void FaceLiftDrivers::Replace(std::unique_ptr<FaceLiftDriver> driver) {
  std::size_t index = static_cast<std::size_t>(driver->Kind());
  // Destroys the driver held before, which ends any reference Of() gave out for this kind.
  drivers_[index] = std::move(driver);
}

}  // namespace glimmora::beauty
