#pragma once
// The comic picture's eleven passes, one table for every comic of the runtime (the library's
// "comic" and the filter documents' comic): each pass's target, material, texture inputs and
// numbers. A pass that sends the texel size sends UNIFORM_uOs = (1 / width, 1 / height) with
// UNIFORM_uVer 2.
//
//   1      Lab colour of Scene through the pre table into B
//   2-4    the direction map of B: gradients into C, smoothed across into A, down and turned into
//          the edge tangent in C
//   5, 6   B smoothed along the tangent into A, then across edges (keeping them) into D
//   7      the first outline stage (a difference of Gaussians across the edges of B) into E
//   8, 9   D smoothed the same way again, through A into D
//   10     the outline along the tangent, thresholded, into F
//   11     D in `uLop` levels of lightness, through the ramp table, with `saturation` of its
//          colour and the ink of F, into Output
#include <array>
#include <span>
#include <string_view>

namespace glimmora::posteffect {

// What a pass reads: the scene, one of the two tables, or a target's colour.
enum class ComicSource { kScene, kPreLut, kLut, kA, kB, kC, kD, kE, kF };
// Where a pass draws: a target (A-F: ST_SWAP_A to ST_SWAP_F), or Output.
enum class ComicTarget { kA, kB, kC, kD, kE, kF, kOutput };
enum class ComicMaterial { kLabColor, kDirMap, kDirBlur, kDirFinal, kDisGauss, kOutline1, kOutline2, kComic };

// The numbers read from fields: `saturation` (pass 11), `smooth` (pass 7), `uLop` (pass 11).
struct ComicTexture {
  std::string_view slot;
  ComicSource source;
};
struct ComicNumber {
  std::string_view slot;
  float value = 0.0f;
  std::string_view field;  // non-empty: the field's value, read this frame
};
struct ComicDraw {
  ComicTarget target;
  ComicMaterial material;
  std::array<ComicTexture, 3> textures;  // empty slots end the list
  std::array<ComicNumber, 5> numbers;
  bool texelSize = false;
};

// The eleven passes in order.
std::span<const ComicDraw> ComicDraws();
// The 22 uniform slots, in the order they are registered.
std::span<const std::string_view> ComicSlots();

}  // namespace glimmora::posteffect
