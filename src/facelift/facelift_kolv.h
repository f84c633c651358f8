#pragma once
// kolv::FaceliftOptimize: the fifteen-type face-lift driver `facelift_kolv`, a per-type driver
// (per_type_driver.h) of fourteen warp modules (EyeAngDis serves the eye angle and the eye distance
// types) writing into one warp material, "docs:material/facelift_kolv.material", over
// "docs:facelift/params_kolv.json". The face box is widened by FaceShin, ChinScale and HairLine;
// after the write-back the landmarks and then the extra points of every face go to the host. The
// editor's pictures (a test image, the camera picture) hold their top row first, the layer inputs
// their bottom row first: the editor quad reads its texture the way up it holds. The editor edits
// single lens parameters by key and saves the table ("temp_params.json").
#include <cstdint>
#include <span>
#include <string_view>

#include "facelift/per_type_driver.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::facelift {
class EyeAngDis;
}  // namespace glimmora::facelift

namespace glimmora::facelift::kolv {

inline constexpr std::string_view kMaterial = "docs:material/facelift_kolv.material";
inline constexpr std::string_view kOverlayMaterial = "docs:material/imageblit_queue_overlay.material";
inline constexpr std::string_view kParams = "docs:facelift/params_kolv.json";
inline constexpr std::string_view kTempParams = "temp_params.json";
inline constexpr std::size_t kModuleCount = 14;

using facelift::Fade;
using facelift::ModuleEntry;

// What every load of the parameter table does: a lone LipParam number v becomes {0, v, v, 1, 1}, an
// absent FallOff 40.
void CompleteParams(value::Value& config);

class FaceliftOptimize : public PerTypeDriver {
 public:
  explicit FaceliftOptimize(runtime::Runtime& runtime);

  // Level / the type's divisor to the type's module; 12 and 13 are the angle and distance halves of
  // EyeAngDis; other types change nothing.
  void setWarpLevelforType(std::int64_t typeId, double level, std::int64_t versionnum);
  // "eyeangle" and "eyedistance" reach EyeAngDis's halves; other names go by the modules' names.
  void _Switch(std::string_view lib, bool on);
  void _SetTempCoef(std::string_view lib, double coef);

  // The modules in set-up and draw order.
  std::span<const ModuleEntry> Modules() const { return Entries(); }

 protected:
  bool OwnStrengthsOff() const override;
  void ResetOwnStrengths() override;

 private:
  EyeAngDis& eyeAngDis_;
};

}  // namespace glimmora::facelift::kolv
