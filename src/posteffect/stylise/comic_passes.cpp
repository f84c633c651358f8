/*
 * Holds the comic effect as constant data: the slot names and eleven draws, handed out as
 * read-only spans. The draws pass pictures on through the targets: B is written once and read by
 * passes 2, 5 and 7, C holds the direction map from pass 4 on, and A is scratch that passes 3, 5
 * and 8 overwrite. The rows must therefore run in table order. No row reads the target it draws
 * into.
 */
#include "posteffect/stylise/comic_passes.h"

namespace glimmora::posteffect {
namespace {

using T = ComicTarget;
using M = ComicMaterial;
using S = ComicSource;

// Every slot named in kDraws stands here with the same spelling, "uSaturantion" included.
// UNIFORM_uOs is the one name without a row entry, since its value depends on the target size and
// goes with the texelSize flag.
constexpr std::array<std::string_view, 22> kSlots = {
    "UNIFORM_uGa",  "UNIFORM_uHiu", "UNIFORM_uVer",         "UNIFORM_uOs",     "UNIFORM_uJhi", "UNIFORM_uKj",
    "UNIFORM_uTau", "UNIFORM_uS",   "UNIFORM_uOin",         "UNIFORM_uEfa",    "UNIFORM_uWad", "UNIFORM_uEds",
    "UNIFORM_uLop", "TEXTURE_Lab",  "TEXTURE_uLut",         "TEXTURE_Outline", "TEXTURE_uDab", "TEXTURE_uBwm",
    "TEXTURE_uHam", "TEXTURE_uTua", "UNIFORM_uSaturantion", "UNIFORM_uSmooth",
};

// The guided smoothing's numbers, uEds choosing along the edges (0) or across them (1).
constexpr std::array<ComicNumber, 5> Smoothing(float across) {
  // Passes 5 and 8 take 0 and passes 6 and 9 take 1, so both halves of a smoothing share the other
  // three numbers. The last entry stays empty to fill the array of five.
  return {{{"UNIFORM_uEfa", 72.0f, {}},
           {"UNIFORM_uWad", 0.0036125f, {}},
           {"UNIFORM_uEds", across, {}},
           {"UNIFORM_uVer", 2.0f, {}},
           {}}};
}

// Used entries come first in each row and empty ones fill the rest. The rows with texelSize true
// are the ones that carry UNIFORM_uVer 2, so the two change together. Pass 7 reads the unsmoothed
// B, not D, so the second smoothing in passes 8 and 9 doesn't touch the outline.
const std::array<ComicDraw, 11> kDraws = {{
    {T::kB,
     M::kLabColor,
     {{{"TEXTURE_uDab", S::kScene}, {"TEXTURE_uLut", S::kPreLut}, {}}},
     {{{"UNIFORM_uGa", 1.0f, {}}, {}, {}, {}, {}}},
     false},
    {T::kC,
     M::kDirMap,
     {{{"TEXTURE_Lab", S::kB}, {}, {}}},
     {{{"UNIFORM_uVer", 2.0f, {}}, {}, {}, {}, {}}},
     true},
    {T::kA,
     M::kDirBlur,
     {{{"TEXTURE_uDab", S::kC}, {}, {}}},
     {{{"UNIFORM_uHiu", 8.0f, {}}, {"UNIFORM_uVer", 2.0f, {}}, {}, {}, {}}},
     true},
    {T::kC,
     M::kDirFinal,
     {{{"TEXTURE_uDab", S::kA}, {}, {}}},
     {{{"UNIFORM_uHiu", 8.0f, {}}, {"UNIFORM_uVer", 2.0f, {}}, {}, {}, {}}},
     true},
    {T::kA, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kB}, {}}}, Smoothing(0.0f), true},
    {T::kD, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kA}, {}}}, Smoothing(1.0f), true},
    {T::kE,
     M::kOutline1,
     {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kB}, {}}},
     {{{"UNIFORM_uHiu", 4.6818f, {}},
       {"UNIFORM_uTau", 0.007095f, {}},
       {"UNIFORM_uVer", 2.0f, {}},
       {"UNIFORM_uSmooth", 1.0f, "smooth"},
       {}}},
     true},
    {T::kA, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kD}, {}}}, Smoothing(0.0f), true},
    {T::kD, M::kDisGauss, {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uHam", S::kA}, {}}}, Smoothing(1.0f), true},
    {T::kF,
     M::kOutline2,
     {{{"TEXTURE_uBwm", S::kC}, {"TEXTURE_uTua", S::kE}, {}}},
     {{{"UNIFORM_uHiu", 200.0f, {}},
       {"UNIFORM_uJhi", 0.728824f, {}},
       {"UNIFORM_uKj", 0.514706f, {}},
       {"UNIFORM_uVer", 2.0f, {}},
       {}}},
     true},
    {T::kOutput,
     M::kComic,
     {{{"TEXTURE_Lab", S::kD}, {"TEXTURE_uLut", S::kLut}, {"TEXTURE_Outline", S::kF}}},
     {{{"UNIFORM_uS", 0.0f, {}},
       {"UNIFORM_uLop", 8.0f, "uLop"},
       {"UNIFORM_uOin", 0.0f, {}},
       {"UNIFORM_uSaturantion", 1.0f, "saturation"},
       {}}},
     false},
}};

}  // namespace

// The span views a static array, so it stays valid for the whole run and callers needn't copy it.
std::span<const ComicDraw> ComicDraws() {
  return kDraws;
}

std::span<const std::string_view> ComicSlots() {
  return kSlots;
}

}  // namespace glimmora::posteffect
