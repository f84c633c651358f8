#pragma once
// The face-lift drivers the beauty entries open: the five-coefficient driver `newfacelift` (eye,
// face, chin, nose, mouth), the three-coefficient driver `facelift` (eye, face, chin) and the
// per-type driver `facelift_dovra` (one coefficient per warp type). Each is set up with the camera
// of the "FaceLift" layer and runs from the detection input's new-frame callback, which it hands
// out (NewframeCallback) and answers again for removal (GetNewframeCallback).
//
// This is the runtime's own stand-in for the face library's warps: a driver keeps the levels it
// was given and counts the frames its callback warped while it is enabled, so the face lift's
// state shows to its callers. The drivers of a runtime are its service FaceLiftDrivers.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/maths/maths.h"
#include "value/function.h"

namespace glimmora::render {
class CameraNode;
}

namespace glimmora::beauty {

enum class FaceLiftKind { NewFaceLift, FaceLift, PerType };

class FaceLiftDriver {
 public:
  explicit FaceLiftDriver(FaceLiftKind kind) : kind_(kind) {}
  FaceLiftDriver(const FaceLiftDriver&) = delete;
  FaceLiftDriver& operator=(const FaceLiftDriver&) = delete;

  FaceLiftKind Kind() const { return kind_; }
  // "newfacelift", "facelift" or "facelift_dovra".
  std::string_view Name() const;
  // How many coefficients setWarpLevel takes: 5, 3, or 0 for the per-type driver.
  std::size_t WarpCoefficients() const;

  void Initialize(std::shared_ptr<render::CameraNode> camera);
  // The callback to add to the detection input (made on first use, the same one afterwards).
  value::FunctionPtr NewframeCallback();
  value::FunctionPtr GetNewframeCallback() const { return callback_; }
  void Release();
  void Enable() { enabled_ = true; }
  void Disable() { enabled_ = false; }
  void OnResizeView(float width, float height) { viewSize_ = {width, height}; }

  // The coefficients in the driver's order: the driver takes the first ones it has, keeping the
  // others; the per-type driver has none (logged).
  void setWarpLevel(const std::vector<double>& coefficients);
  void setEyeParam(double eye) { SetLevel(0, eye); }
  void setFaceParam(double face) { SetLevel(1, face); }
  void setChinParam(double chin) { SetLevel(2, chin); }
  void setWarpLevelforType(std::int64_t typeId, double coef, std::int64_t version);

  // What the driver holds.
  bool Initialized() const { return camera_ != nullptr; }
  bool Enabled() const { return enabled_; }
  const std::vector<double>& WarpLevel() const { return levels_; }
  const std::map<std::int64_t, double>& TypeLevels() const { return typeLevels_; }
  std::int64_t Version() const { return version_; }
  int WarpedFrames() const { return warpedFrames_; }
  maths::vector2 ViewSize() const { return viewSize_; }
  const std::shared_ptr<render::CameraNode>& Camera() const { return camera_; }

 private:
  void SetLevel(std::size_t index, double value);
  void OnNewFrame();

  FaceLiftKind kind_;
  std::shared_ptr<render::CameraNode> camera_;
  value::FunctionPtr callback_;
  bool enabled_ = true;
  std::vector<double> levels_;
  std::map<std::int64_t, double> typeLevels_;
  std::int64_t version_ = 0;
  int warpedFrames_ = 0;
  maths::vector2 viewSize_{0.0f};
};

// The three face-lift drivers of a runtime (a service: Get<FaceLiftDrivers>()).
class FaceLiftDrivers {
 public:
  FaceLiftDrivers();
  FaceLiftDriver& Of(FaceLiftKind kind) { return *drivers_[static_cast<std::size_t>(kind)]; }

 private:
  std::vector<std::unique_ptr<FaceLiftDriver>> drivers_;
};

}  // namespace glimmora::beauty
