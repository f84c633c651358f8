// The twenty library filters: queue, material, uniforms with their first values, and which of them
// follow a new target size.
#include <array>
#include <numbers>

#include "filter/library/library_filter.h"

namespace glimmora::filter {
namespace {

using S = UniformSource;

// A single constant goes into the first component, the one ValueOf reads when the count is 1. It
// is set at Initialize and not again at a resize.
constexpr UniformRow One(std::string_view name, float value) {
  return {name, S::kConstant, {value, 0, 0, 0}, 1, false};
}
constexpr UniformRow Four(std::string_view name, std::array<float, 4> value) {
  return {name, S::kConstant, value, 4, false};
}
// The constant and the count are fillers here, since ValueOf works from the source: kTexelSize
// gives two components although the count says 1.
constexpr UniformRow Sized(std::string_view name, UniformSource source, bool againAtResize) {
  return {name, source, {0, 0, 0, 0}, 1, againAtResize};
}

// The names serve as they stand both to register the slot and to set the value, so a changed
// spelling means another parameter.
constexpr std::array kAddBlend = {One("AlPHA", 0.4f)};
constexpr std::array kBrightness = {One("BRIGHTNESS", 0.0f)};
constexpr std::array kBulge = {Sized("ASPECT_RATIO", S::kWidthOverHeight, true), One("RADIUS", 0.5f),
                               One("SCALE", 0.5f)};
constexpr std::array kColorInvert = {One("COUNT", 1.0f)};
constexpr std::array kContrast = {One("CONTRAST", 0.5f)};
constexpr std::array kFainted = {One("COUNT", 0.0f), One("MAX_BIAS", 0.05f), One("SPEED", 0.5f)};
// Shared by fourimg and siximg, so a change here reaches both. The ratio is worked out once, at
// Initialize.
constexpr std::array kTiles = {Sized("RATIOASPECT", S::kHeightOverWidth, false)};
constexpr std::array kMirror = {One("UNIFORM_SCALE", 0.5f)};
constexpr std::array kRadialBlur = {One("SPACE", 0.015f)};
// About 0.2618; the cast is there because the quotient is a double.
constexpr std::array kRgbToGray = {One("COUNT", static_cast<float>(std::numbers::pi / 12))};
constexpr std::array kSaturation = {One("SATURATION", 0.7f)};
constexpr std::array kSharpen = {One("SHARPNESS", 0.7f), Sized("PIXEL_OFFSETS", S::kTexelSize, false)};
// EDGE_STRENGTH is written out in full because One leaves againAtResize false; here each resize
// sets 0.3 again.
constexpr std::array kSobel = {Sized("PIXEL_OFFSETS", S::kTexelSize, true),
                               UniformRow{"EDGE_STRENGTH", S::kConstant, {0.3f, 0, 0, 0}, 1, true}};
constexpr std::array kSoulHit = {One("COUNT", 0.0f), One("AMPLIFY_SCALE", 10.0f)};
constexpr std::array kThreshold = {One("UNIFORM_THRESHOLD", 0.5f)};
constexpr std::array kToning = {Four("RED_TONING", {0.0f, 0.5198f, 0.4801f, 0.0f}),
                                Four("GREEN_TONING", {0.0f, 0.0f, 0.9337f, 0.1175f}),
                                Four("BLUE_TONING", {0.0f, -0.1728f, 1.1728f, 0.0f})};
constexpr std::array kWaterRipple = {One("COUNT", 0.0f)};

// An empty material means the path is built from the name: "sobel" reads
// "comm:documents/filter/material/sobel.material". The name also forms the script path, so
// renaming a row moves both. The array's size is fixed: when a row is added or removed the 20 must
// change too, as a missing row would be filled in with an empty name.
const std::array<LibraryFilterRow, 20> kRows = {{
    {"addblendfilter", 115, {}, kAddBlend, "comm:documents/material/background.jpg", false},
    {"brightnessfilter", 109, {}, kBrightness, {}, false},
    {"bulgedistortion", 117, {}, kBulge, {}, false},
    {"colorinvertfilter", 108, {}, kColorInvert, {}, false},
    {"contrastfilter", 111, {}, kContrast, {}, false},
    {"fainted", 118, {}, kFainted, {}, false},
    {"fourimg", 200, "comm:documents/Filter/material/fourimg.material", kTiles, {}, false},
    {"mirror", 200, {}, kMirror, {}, false},
    {"radialblur", 123, {}, kRadialBlur, {}, false},
    {"rgb2gray", 102, {}, kRgbToGray, {}, false},
    {"saturationfilter", 112, {}, kSaturation, {}, false},
    {"sharpen", 119, {}, kSharpen, {}, true},
    {"siximg", 201, {}, kTiles, {}, false},
    {"sobel", 117, {}, kSobel, {}, true},
    {"soulhit", 119, {}, kSoulHit, {}, false},
    {"stretchdistortion", 120, {}, {}, {}, false},
    {"thresholding", 100, {}, kThreshold, {}, false},
    {"toning", 122, {}, kToning, {}, false},
    {"twomirror", 116, {}, {}, {}, false},
    {"waterripple", 107, {}, kWaterRipple, {}, false},
}};

}  // namespace

// The span points into static storage and stays valid for the whole run.
std::span<const LibraryFilterRow> LibraryFilterRows() {
  return kRows;
}

}  // namespace glimmora::filter
