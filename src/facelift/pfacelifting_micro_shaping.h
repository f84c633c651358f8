/*
 * Declares a grid warp effect together with the script path, material path and slot names it is
 * built from. The constructor hands material, slots, grid size and queue to GridWarpEffect, and
 * the class itself adds only the choice of start values. The slot names tie StartValue, the
 * material and the driver together, so a rename has to be made in all of them.
 */
#pragma once
// The micro-shaping face lift's post effect `pfaceliftingMicroShaping`: a grid warp effect
// (grid_warp_effect.h) of 128 x 72 cells with the micro-shaping warp material, which the driver
// (micro_shaping_lift.h) feeds through the 27 parameters it registers on the effect. The face count
// gets no start value: before the driver's first frame it holds what the material declares.
#include <array>
#include <string_view>

#include "facelift/grid_warp_effect.h"
#include "platform/gpu_engine/post_effect_catalogue.h"

namespace glimmora::facelift {

// The key under which RegisterPfaceliftingMicroShaping enters the effect, so a lookup in the
// catalogue has to use the same text.
inline constexpr std::string_view kPfaceliftingMicroShapingScript =
    "scrs:tamrixutility/posteffect/facelift/pfaceliftingMicroShaping";
// faceliftingMicroShaping::Initialize loads this material too, onto a quad instead of a grid, so a
// change of path or material reaches both.
inline constexpr std::string_view kMicroShapingMaterial =
    "comm:documents/material/biggereyesMcroShaping.material";

// The 33 uniform slots, in the order the effect creates them: the 27 the driver registers first.
inline constexpr std::array<std::string_view, 33> kMicroShapingSlots{"UNIFORM_RATIOASPECT",
                                                                     "UNIFORM_FACESNUM",
                                                                     "UNIFORM_LEFT_EYES",
                                                                     "UNIFORM_RIGHT_EYES",
                                                                     "UNIFORM_LEFT_PTS",
                                                                     "UNIFORM_RIGHT_PTS",
                                                                     "UNIFORM_FOREHEAD",
                                                                     "UNIFORM_NOSE",
                                                                     "UNIFORM_MOUSE",
                                                                     "UNIFORM_CHIN",
                                                                     "UNIFORM_FACES_BOX",
                                                                     "UNIFORM_FACECOEF",
                                                                     "UNIFORM_EYE_LARGE",
                                                                     "UNIFORM_FACE_NARROW",
                                                                     "UNIFORM_CANTHUS_OPEN",
                                                                     "UNIFORM_CANTHUS_ANGLE",
                                                                     "UNIFORM_CHIN_LENG",
                                                                     "UNIFORM_NOSE_NARROW",
                                                                     "UNIFORM_NOSE_LENG",
                                                                     "UNIFORM_EYE_DIS",
                                                                     "UNIFORM_MOUTH",
                                                                     "UNIFORM_MACINTOSH",
                                                                     "UNIFORM_LINE_HAIR",
                                                                     "UNIFORM_NOSE_HUMP",
                                                                     "UNIFORM_NOSE_HUMP_RATE",
                                                                     "UNIFORM_PHILTRUM_LENG",
                                                                     "UNIFORM_CHINCOEF",
                                                                     "UNIFORM_LEFT_MOUTH",
                                                                     "UNIFORM_RIGHT_MOUTH",
                                                                     "UNIFORM_SCALERATIO",
                                                                     "FACEONEPARA",
                                                                     "FACETWOPARA",
                                                                     "MOUSEPARA"};

// Unlike pfacelifting, this class does not override MovingArea, so the base class's answer stands
// for the part of the picture that moves.
class pfaceliftingMicroShaping final : public GridWarpEffect {
 public:
  // Handed to the base constructor as its last argument; pfacelifting uses the same number.
  static constexpr int Queue = 200;
  // 128 x 72 has the shape 16:9, so the cells are square on such a picture: at 1920 x 1080 each
  // covers 15 x 15 pixels. A change here also changes the number of cells, now 9216.
  static constexpr int kColumns = 128, kRows = 72;

  // The base is constructed before any member of this class, so its arguments are built from
  // static constants and the services only.
  explicit pfaceliftingMicroShaping(const posteffect::EffectServices& services)
      : GridWarpEffect(services, {kMicroShapingMaterial, kMicroShapingSlots, kColumns, kRows}, Queue) {}

 protected:
  // Depends on its arguments alone and not on the effect's state, so the slots can be asked for in
  // any order. An empty answer means that this class sets no start value for the slot.
  std::optional<value::Value> StartValue(std::string_view slot, float aspect) const override;
};

// Registers the effect under its script path.
void RegisterPfaceliftingMicroShaping(gpu_engine::PostEffectCatalogue& catalogue,
                                      tamrixcore::IMaterialSystem& materials);

}  // namespace glimmora::facelift
