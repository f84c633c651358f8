#pragma once
// sticker2ddefine: the shared vocabulary of the 2D frame-sequence stickers: placement and gesture
// codes, how a quad follows its target, blend modes with the material of each, the sticker scale
// factor and face constants. Read-only.
//
// Every material of the three lists takes the named parameters of MaterialSlots below: the quad's
// model-view-projection shifted by a clip-space offset, its depth, the frame (one image, or a colour
// and an alpha image), the background mask and an opacity factor, blended with the frame beneath by
// the list's blend mode.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "sticker/behavior/behdefined.h"
#include "sticker/vocabulary/defined.h"

namespace glimmora::sticker::sticker2ddefine {

// How a part is placed (a part's positionType key). 1, 2 and 4 are the face-bound types; 3 is unused.
namespace positionType = defined::positionType;
// Gesture codes; they equal detection's action codes of the same gestures.
namespace positionTypeHand = defined::positionTypeHand;

// Whether a quad follows its target every frame (a part's positionRelationType key). A ForeGround
// part is always DontMoveWithPosition.
namespace positionRelationType {
inline constexpr std::int64_t DontMoveWithPosition = 0;
inline constexpr std::int64_t MoveWithPosition = 1;
}  // namespace positionRelationType

// A part's blendMode key; absent means Normal. The material lists are indexed by blend mode plus one.
namespace blendMode {
inline constexpr std::int64_t Normal = 0;
inline constexpr std::int64_t Screen = 1;
inline constexpr std::int64_t LineDodge = 2;  // linear dodge: additive
}  // namespace blendMode

using MaterialList = std::array<std::string_view, 3>;
// Version-1 stickers with one image per frame.
inline constexpr MaterialList materialPath = {"docs:glimmora/material/sticker2dmatnormal.material",
                                              "docs:glimmora/material/sticker2dmatscreen.material",
                                              "docs:glimmora/material/sticker2dmatlinedodge.material"};
// Stickers of either version whose frames come as a colour image and an alpha image.
inline constexpr MaterialList materialPathSplit = {
    "docs:glimmora/material/sticker2dmatnormal_split.material",
    "docs:glimmora/material/sticker2dmatscreen_split.material",
    "docs:glimmora/material/sticker2dmatlinedodge_split.material"};
// Version "3.0" stickers with one image per frame.
inline constexpr MaterialList materialPath3 = {"docs:glimmora/material/sticker2dmatnormal3.material",
                                               "docs:glimmora/material/sticker2dmatscreen3.material",
                                               "docs:glimmora/material/sticker2dmatlinedodge3.material"};

// The entry of a list at index blend mode plus one (counted from 1, as the lists are read); nothing
// for a blend mode outside 0..2, which indexes no material.
constexpr std::optional<std::string_view> MaterialAt(const MaterialList& list, std::int64_t mode) {
  if (mode < blendMode::Normal || mode > blendMode::LineDodge) return std::nullopt;
  return list[static_cast<std::size_t>(mode)];
}

// Template pixels added to the template face centre before a face-bound anchor is measured from it.
struct Offset {
  double x, y;
};
inline constexpr Offset faceCenterOffset = {0, 5};
// Face-bound and hand-placed quads are drawn at 95 per cent of the size their scale points give.
inline constexpr double stickerScaleMod = 0.95;

// The version-1 element states: the version-1 trigger states.
namespace stateType = behdefined::stateType;

// The 0-based index of the nose-tip landmark among the 106 face landmarks.
inline constexpr std::int64_t nosePtIndex = 46;
// A landmark whose relative x or y exceeds this in magnitude marks a record without a detected face.
inline constexpr double nilfacejudge = 5;

// The parameter slots every 2D sticker material takes (registered by name before first use).
namespace MaterialSlots {
inline constexpr std::string_view MatMvp = "UNIFORM_MATMVP";                    // 4x4 matrix
inline constexpr std::string_view CustomerDepth = "UNIFORM_CUSTOMER_DEPTH";     // 0.999 background, else 0
inline constexpr std::string_view Diffuse = "TEXTURE_DIFFUSE";                  // one image per frame
inline constexpr std::string_view DiffuseRgb = "TEXTURE_DIFFUSE_RGB";           // split frames: colour
inline constexpr std::string_view DiffuseAlpha = "TEXTURE_DIFFUSE_ALPHA";       // split frames: alpha
inline constexpr std::string_view BackgroundAlpha = "TEXTURE_DIFFUSE_BGALPHA";  // portrait mask
inline constexpr std::string_view PosOffset = "UNIFORM_POSOFFSET";              // clip-space shift
inline constexpr std::string_view Fade = "UNIFORM_FADE";                        // opacity factor
inline constexpr std::array<std::string_view, 8> all = {MatMvp,       CustomerDepth,   Diffuse,   DiffuseRgb,
                                                        DiffuseAlpha, BackgroundAlpha, PosOffset, Fade};
}  // namespace MaterialSlots

}  // namespace glimmora::sticker::sticker2ddefine
