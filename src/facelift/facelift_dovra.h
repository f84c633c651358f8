#pragma once
// FaceliftOptimize: the four-type face-lift driver `facelift_dovra`, a per-type driver
// (per_type_driver.h) of four modules with "docs:material/facelift_dovra.material" and
// "docs:facelift/params_dovra.json". Host levels by type number go to one warp module each (1 round
// eye, level / 220; 2 face slimming, / 140; 3 nose, / 100; 4 mouth, / 50). The modules are called in
// the order face, nose, mouth, round eye; the face box is FaceShin's. The same warp moves the
// landmarks (on the combined list when the face has its 134 extra points, dovra_points.h); complete
// lists are written back and the landmarks sent to the host once a frame.
//
// The editor side routes parameter edits by key to the modules and saves the parameter table
// ("temp_params.json").
#include <array>
#include <memory>
#include <string_view>

#include "beauty/face_lift_driver.h"
#include "facelift/per_type_driver.h"
#include "render/render_fwd.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::facelift {

class WarpModule;

inline constexpr std::string_view kDovraMaterial = "docs:material/facelift_dovra.material";
inline constexpr std::string_view kDovraOverlayMaterial = "docs:material/imageblit_queue_overlay.material";
inline constexpr std::string_view kDovraParams = "docs:facelift/params_dovra.json";
inline constexpr std::string_view kDovraTempParams = "temp_params.json";

class FaceliftOptimize final : public beauty::FaceLiftDriver, public PerTypeDriver {
 public:
  explicit FaceliftOptimize(runtime::Runtime& runtime);

  beauty::FaceLiftKind Kind() const override { return beauty::FaceLiftKind::PerType; }
  void Initialize(std::shared_ptr<render::CameraNode> camera) override { PerTypeDriver::Initialize(camera); }
  value::FunctionPtr NewframeCallback() override { return PerTypeDriver::NewframeCallback(); }
  value::FunctionPtr GetNewframeCallback() const override { return PerTypeDriver::GetNewframeCallback(); }
  // Also destroys the editor's face quad and forgets its landmarks.
  void Release() override;
  void Enable() override { PerTypeDriver::Enable(); }
  void Disable() override { PerTypeDriver::Disable(); }
  // Also the editor's face quad.
  void OnResizeView(float w, float h) override;
  // This driver has no coefficient list: logged.
  void setWarpLevel(const std::vector<double>& coefficients) override;
  void setEyeParam(double) override;
  void setFaceParam(double) override;
  void setChinParam(double) override;
  // Type 1..4 to round eye, face, nose, mouth; other types are ignored.
  void setWarpLevelforType(std::int64_t typeId, double level, std::int64_t version) override;

  // The four modules, in calling order.
  std::array<WarpModule*, 4> Modules() const;
};

}  // namespace glimmora::facelift
