#pragma once
// The single-pass face lift's post effect `pfacelifting`: a grid warp effect (grid_warp_effect.h) of
// 128 x 88 cells with the warp material, which the face-lift driver feeds through the parameters it
// registers on the effect (single_pass_driver.h). Its warp moves the picture only within the reach of
// its faces' lenses (the driver's UNIFORM_LIFT_REACH), so only the cells there are drawn as cells.
#include <array>
#include <optional>
#include <string_view>

#include "facelift/grid_warp_effect.h"
#include "platform/gpu/mesh_data.h"
#include "platform/gpu_engine/post_effect_catalogue.h"
#include "posteffect/effect.h"

namespace glimmora::facelift {

inline constexpr std::string_view kPfaceliftingScript = "scrs:tamrixutility/posteffect/facelift/pfacelifting";
inline constexpr std::string_view kBiggerEyesMaterial = "docs:material/biggereyes.material";

// The 17 uniform slots of the warp material, in the order the effect creates them.
inline constexpr std::array<std::string_view, 17> kPfaceliftingSlots{
    "UNIFORM_LEFT_EYE",  "UNIFORM_RIGHT_EYE", "UNIFORM_RADIUS",    "UNIFORM_RATIOASPECT", "UNIFORM_LEFT_PTS",
    "UNIFORM_RIGHT_PTS", "UNIFORM_FACECOEF",  "UNIFORM_CHINCOEF",  "UNIFORM_NOSE",        "UNIFORM_MOUSE",
    "UNIFORM_FACESNUM",  "UNIFORM_CHIN",      "UNIFORM_FACES_BOX", "UNIFORM_SCALERATIO",  "FACEONEPARA",
    "FACETWOPARA",       "MOUSEPARA"};

// The grid: 128 x 88 cells (grid_warp_effect.h).
gpu::MeshData PfaceliftingGrid();

class pfacelifting final : public GridWarpEffect {
 public:
  static constexpr int Queue = 200;
  static constexpr int kColumns = 128, kRows = 88;

  explicit pfacelifting(const posteffect::EffectServices& services)
      : GridWarpEffect(services, {kBiggerEyesMaterial, kPfaceliftingSlots, kColumns, kRows}, Queue) {}

 protected:
  std::optional<value::Value> StartValue(std::string_view slot, float aspect) const override;
  std::optional<maths::vector4> MovingArea() override;
};

// Registers the effect under its script path.
void RegisterPfacelifting(gpu_engine::PostEffectCatalogue& catalogue, tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::facelift
