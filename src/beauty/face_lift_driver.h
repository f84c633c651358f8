#pragma once
// The face-lift drivers the beauty entries open: the five-coefficient driver `newfacelift` (eye,
// face, chin, nose, mouth), the three-coefficient driver `facelift` (eye, face, chin) and the
// per-type driver `facelift_dovra` (one coefficient per warp type). Each is set up with the camera
// of the "FaceLift" layer and runs from the detection input's new-frame callback, which it hands
// out (NewframeCallback) and answers again for removal (GetNewframeCallback).
//
// FaceLiftDriver is what the entries call; the drivers of a runtime are its service FaceLiftDrivers,
// one per kind. Until the face-lift library puts its warping driver in a kind's place
// (FaceLiftDrivers::Replace), the kind holds a FaceLiftStandIn: it keeps the levels it was given and
// counts the frames its callback ran while enabled, so the face lift's state shows to its callers.
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "maths/maths.h"
#include "render/render_fwd.h"
#include "value/function.h"

namespace glimmora::beauty {

enum class FaceLiftKind { NewFaceLift, FaceLift, PerType };

class FaceLiftDriver {
 public:
  FaceLiftDriver() = default;
  FaceLiftDriver(const FaceLiftDriver&) = delete;
  FaceLiftDriver& operator=(const FaceLiftDriver&) = delete;
  virtual ~FaceLiftDriver() = default;

  virtual FaceLiftKind Kind() const = 0;
  // "newfacelift", "facelift" or "facelift_dovra".
  std::string_view Name() const;
  // How many coefficients setWarpLevel takes: 5, 3, or 0 for the per-type driver.
  std::size_t WarpCoefficients() const;

  virtual void Initialize(std::shared_ptr<render::CameraNode> camera) = 0;
  // The callback to add to the detection input (made on first use, the same one afterwards).
  virtual value::FunctionPtr NewframeCallback() = 0;
  virtual value::FunctionPtr GetNewframeCallback() const = 0;
  virtual void Release() = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual void OnResizeView(float width, float height) = 0;

  // The coefficients in the driver's order: the driver takes the first ones it has, keeping the
  // others; the per-type driver has none (logged).
  virtual void setWarpLevel(const std::vector<double>& coefficients) = 0;
  virtual void setEyeParam(double eye) = 0;
  virtual void setFaceParam(double face) = 0;
  virtual void setChinParam(double chin) = 0;
  virtual void setWarpLevelforType(std::int64_t typeId, double coef, std::int64_t version) = 0;
};

// The stand-in a kind holds until a warping driver replaces it.
class FaceLiftStandIn final : public FaceLiftDriver {
 public:
  explicit FaceLiftStandIn(FaceLiftKind kind) : kind_(kind) {}

  FaceLiftKind Kind() const override { return kind_; }
  void Initialize(std::shared_ptr<render::CameraNode> camera) override;
  value::FunctionPtr NewframeCallback() override;
  value::FunctionPtr GetNewframeCallback() const override { return callback_; }
  void Release() override;
  void Enable() override { enabled_ = true; }
  void Disable() override { enabled_ = false; }
  void OnResizeView(float width, float height) override { viewSize_ = {width, height}; }
  void setWarpLevel(const std::vector<double>& coefficients) override;
  void setEyeParam(double eye) override { SetLevel(0, eye); }
  void setFaceParam(double face) override { SetLevel(1, face); }
  void setChinParam(double chin) override { SetLevel(2, chin); }
  void setWarpLevelforType(std::int64_t typeId, double coef, std::int64_t version) override;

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
  // Puts a driver in its kind's place (set up before the entries open one).
  void Replace(std::unique_ptr<FaceLiftDriver> driver);

 private:
  std::vector<std::unique_ptr<FaceLiftDriver>> drivers_;
};

}  // namespace glimmora::beauty
