#pragma once
// defined (module glimmora.defined): the sticker system's shared constants, read-only for the whole
// run. Placement and gesture codes, the background-segmentation flag, the number of head targets,
// material and model paths of the sticker elements and the rim-point count of the warp circles.
// Readers outside the sticker system (makeup, the device detection source, the material preload,
// the mini-game) include this header too.
//
// 262144 is both the Hand placement and the FingerHeart gesture: a reader that needs both tells them
// apart by the group it consults. 65536 is the Background placement and, inside a triggerType, the
// background-segmentation flag; it is never a gesture.
#include <array>
#include <cstdint>
#include <string_view>

#include "detection_defined/defined.h"

namespace glimmora::sticker::defined {

// Placement codes of a 2D part (the same values as sticker2ddefine::positionType).
namespace positionType {
inline constexpr std::int64_t ForeGround = 0;
inline constexpr std::int64_t PosSizeDepthRotation = 1;
inline constexpr std::int64_t PosSizeRotation = 2;
inline constexpr std::int64_t PosSize = 4;
inline constexpr std::int64_t Hand = 262144;       // 2^18
inline constexpr std::int64_t Background = 65536;  // 2^16
}  // namespace positionType

// Hand-gesture codes that may stand as an element's placement; 2^16 and 2^19 are not gestures. A
// placement is matched against the actions detection reports, so the gestures detection knows take its
// codes; Fist, Six and Bless have no detection code.
namespace positionTypeHand {
inline constexpr std::int64_t OK = detection_defined::triggerType::OK;
inline constexpr std::int64_t Scissor = detection_defined::triggerType::Scissor;
inline constexpr std::int64_t ThumbUp = detection_defined::triggerType::ThumbUp;
inline constexpr std::int64_t Palm = detection_defined::triggerType::Palm;
inline constexpr std::int64_t Pistol = detection_defined::triggerType::Pistol;
inline constexpr std::int64_t Love = detection_defined::triggerType::Love;
inline constexpr std::int64_t Holdup = detection_defined::triggerType::Holdup;
inline constexpr std::int64_t Congratulate = detection_defined::triggerType::Congratulate;
inline constexpr std::int64_t FingerHeart = detection_defined::triggerType::FingerHeart;
inline constexpr std::int64_t IndexFinger = detection_defined::triggerType::IndexFinger;
inline constexpr std::int64_t Fist = 2097152;
inline constexpr std::int64_t Six = 4194304;
inline constexpr std::int64_t Bless = 8388608;

struct Entry {
  std::string_view name;
  std::int64_t code;
};
inline constexpr std::array<Entry, 13> all = {{{"OK", OK},
                                               {"Scissor", Scissor},
                                               {"ThumbUp", ThumbUp},
                                               {"Palm", Palm},
                                               {"Pistol", Pistol},
                                               {"Love", Love},
                                               {"Holdup", Holdup},
                                               {"Congratulate", Congratulate},
                                               {"FingerHeart", FingerHeart},
                                               {"IndexFinger", IndexFinger},
                                               {"Fist", Fist},
                                               {"Six", Six},
                                               {"Bless", Bless}}};

// Whether a code is one of the gestures above.
constexpr bool IsGesture(std::int64_t code) {
  for (const Entry& e : all)
    if (e.code == code) return true;
  return false;
}
// The gesture's name, or empty for a code that is no gesture.
constexpr std::string_view NameOf(std::int64_t code) {
  for (const Entry& e : all)
    if (e.code == code) return e.name;
  return {};
}
}  // namespace positionTypeHand

// The bit of a triggerType that asks for portrait segmentation (stripped before elements read it).
inline constexpr std::int64_t background_segment_flag = 65536;
// Head targets, and the upper bound of a package's maxHeadCount.
inline constexpr std::int64_t max_head_target_count = 3;
inline constexpr std::string_view bezier_material_path = "docs:glimmora/material/bezier.material";
inline constexpr std::string_view transfer_material_path = "docs:glimmora/material/transfer.material";
// Rim points of a warp circle mesh.
inline constexpr std::int64_t cricle_point_count = 256;
inline constexpr std::string_view headtarget_human_head_mesh = "docs:/model/head";
// Writes depth and no colour, so that 3D parts behind the head are hidden.
inline constexpr std::string_view headtarget_human_head_material =
    "comm:documents/material/depthonly.material";
inline constexpr std::string_view facechange_material_path = "docs:glimmora/material/facechange.material";
inline constexpr std::string_view facesticker2d_material_path =
    "docs:glimmora/material/sticker2dmat.material";

}  // namespace glimmora::sticker::defined
