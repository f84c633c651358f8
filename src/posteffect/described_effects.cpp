/*
 * Defines the one-pass effects as constant data: each descriptor joins a material and its render
 * queue to a table of uniforms, most of them tied to a host field with a starting value. Where the
 * host's unit differs from the shader's, the table names a converter through Through<>; the four
 * small functions below are such converters. Nothing here runs per frame or keeps state. The
 * header has to stay included, because a namespace-scope const has internal linkage unless an
 * earlier extern declaration gives it external linkage, and the code that registers these effects
 * could not link to them otherwise.
 */
#include "posteffect/described_effects.h"

#include "posteffect/asset_paths.h"
#include "posteffect/tone/uniform_rules.h"

namespace glimmora::posteffect {
namespace {

using maths::vector1;
using maths::vector2;
using maths::vector3;
using tamrixcore::CF_COLOR;
using tamrixcore::CF_COLOR_DEPTH_STENCIL;

// A glitch band, (start, height), as (start, end, middle).
maths::vector3 Band(maths::vector2 startAndHeight) {
  const float start = startAndHeight.x;
  const float height = startAndHeight.y;
  // The default first band (0.79, 0.01) becomes (0.79, 0.80, 0.795), and the second, (0.99, 0.01),
  // becomes (0.99, 1.0, 0.995), ending exactly at the top edge.
  return {start, start + height, start + height / 2.0f};
}

// pdenoise's step of one pixel across and down.
maths::vector2 PixelOffsets(maths::vector2 size) {
  // A 1280 by 720 view gives about (0.00078, 0.00139). Each side is tested separately, so a zero
  // width yields a step of 0 across and leaves the step down intact, where a plain division would
  // send infinity to the shader.
  return {size.x != 0 ? 1.0f / size.x : 0.0f, size.y != 0 ? 1.0f / size.y : 0.0f};
}

float Hundredth(float x) {
  // The default texelWidth of 0.4 reaches the material as 0.004.
  return x / 100.0f;
}

// laplacesharp's host strength that sharpens by the whole Laplacian.
float OnLaplaceScale(float hostStrength) {
  // A host strength of 10 gives 0.25, a quarter of the Laplacian; 0 gives 0.
  return hostStrength / 40.0f;
}

}  // namespace

// Tone and colour.
const OnePassDescriptor kBrightenScaleEffect{
    .layout = {"comm:documents/material/brighten_scale.material", 100},
    .uniforms = {{{"BRIGHTEN_SCALE", vector1{0.0f}, "BrightenScale", Through<Percent>}}}};
const OnePassDescriptor kBrightnessMapEffect{
    .layout = {"comm:documents/material/brightnessmap.material", 100}};
// The trailing true selects binding "_MainTex" by name. tonemappingACES below names the same
// texture without the flag and is bound by slot.
const OnePassDescriptor kGammaCorrectionEffect{
    .layout = {"comm:documents/shaders/posteffect/gammacorrection.material", 312, "_MainTex", true}};
// These fields name no converter, so the host supplies the numbers on the material's own scale,
// unlike the percent and degree fields of hsladj.
const OnePassDescriptor kToneMappingAcesEffect{
    .layout = {"comm:documents/shaders/posteffect/tonemappingACES.material", 1000, "_MainTex"},
    .uniforms = {{{"_A", vector1{278.5085f}, "A"},
                  {"_B", vector1{10.77772f}, "B"},
                  {"_C", vector1{293.6045f}, "C"},
                  {"_D", vector1{88.7122f}, "D"},
                  {"_E", vector1{80.6889f}, "E"}}}};
// A hueAdj of 90 degrees arrives as 0.25 of a turn and a satAdj of 50 as 0.5.
const OnePassDescriptor kHslAdjustEffect{
    .layout = {"comm:documents/material/hsladj.material", 100},
    .uniforms = {{{"HSLADJ_HUE", vector1{0.0f}, "hueAdj", Through<HueTurn>},
                  {"HSLADJ_SAT", vector1{0.0f}, "satAdj", Through<Percent>},
                  {"HSLADJ_LUM", vector1{0.0f}, "lumAdj", Through<Percent>}}}};
// The layout is filled by position, so the texture name and the false have to be spelled out for
// the clear mask to land in its own member. The same holds for the longer positional layouts
// further down.
const OnePassDescriptor kImageMattingEffect{.layout = {"comm:documents/material/imagematting.material", 310,
                                                       "TEXTURE_DIFFUSE", false, CF_COLOR_DEPTH_STENCIL},
                                            .uniforms = {{{"RGB_MAT", vector3{1.0f, 1.0f, 0.0f}, "RGBMat"}}}};
// The initial value is in the host's unit and goes through the converter too: 100 percent becomes
// a BLEND_FACTOR of 1.0, the full inverse, so the effect inverts completely until the host lowers
// it.
const OnePassDescriptor kInvertEffect{.layout = {"comm:documents/material/invert.material", 100},
                                      .uniforms = {{{.uniform = "BLEND_FACTOR",
                                                     .initial = vector1{100.0f},
                                                     .field = "blendFactor",
                                                     .convert = Through<Percent>,
                                                     .whenChanged = true}}},
                                      .writesAlpha = true};
// Two separate flags ask for binding by name: the true in the layout covers the scene texture, the
// true in the uniform's entry covers "_Threshold".
const OnePassDescriptor kThresholdEffect{
    .layout = {"comm:documents/shaders/posteffect/threshold.material", 100, "_MainTex", true},
    .uniforms = {{{"_Threshold", vector1{128.0f}, "Threshold", Through<ThresholdLevel>, true}}},
    .writesAlpha = true};

// Blurs.
const OnePassDescriptor kPDenoiseEffect{
    .layout = {"comm:documents/material/pixeldenoise.material", 100},
    .uniforms = {{{.uniform = "PIXEL_OFFSETS", .convert = Through<PixelOffsets>, .followsSize = true}}},
    .internalSlot = "SQUARE_COORDNATE"};
// Designators name just the layout members that matter here; the rest, such as the clear mask,
// keep the defaults of the layout type.
const OnePassDescriptor kGaussEffect{.layout = {.material = "comm:documents/material/gauss.material",
                                                .queue = 310,
                                                .sizeUniform = "TARGETSIZE"},
                                     .uniforms = {{{"SIGMA", vector1{0.0f}, "sigma"}}}};
// Both values are vector2 so that the two axes can differ; a mosaic_size of (8, 4) is one valid
// setting, not two.
const OnePassDescriptor kMosaicEffect{
    .layout = {.material = "comm:documents/material/mosaic.material",
               .queue = 310,
               .sizeUniform = "TARGETSIZE"},
    .uniforms = {{{"MOSAIC_SIZE", vector2{1.0f, 1.0f}, "mosaic_size"},
                  {"MOSAIC_CENTER", vector2{0.5f, 0.5f}, "mosaic_center"}}}};

// Distortions.
const OnePassDescriptor kGlitchEffect{
    .layout = {"comm:documents/shaders/posteffect/glitch.material", 100, "_MainTex", false, CF_COLOR,
               "queue"},
    .uniforms = {{{"_Bounds1", vector2{0.79f, 0.01f}, "bounds1", Through<Band>},
                  {"_Bounds2", vector2{0.99f, 0.01f}, "bounds2", Through<Band>},
                  {"_TexelWidth", vector1{0.4f}, "texelWidth", Through<Hundredth>}}}};
// Neither entry names a field, so nothing is published and the host has no way to change the two
// constants.
const OnePassDescriptor kPixelCutEffect{
    .layout = {"comm:documents/material/pixelcut.material", 313, "TEXTURE_DIFFUSE", false, CF_COLOR, "queue"},
    .uniforms = {{{"X_CUT_SIZE", 0.99f}, {"Y_CUT_SIZE", 1.0f}}}};
// The nullptr holds the converter's place so that the true after it falls on the by-name flag;
// dropping it would shift the flag into the wrong member.
const OnePassDescriptor kWaveFilterEffect{
    .layout = {"comm:documents/shaders/posteffect/wavefilter.material", 100, "_MainTex", true, CF_COLOR,
               "queue"},
    .uniforms = {{{"_MaskTex", FieldImage{kBlankTexture}, "MaskTex", nullptr, true},
                  {"_Phase", vector1{0.02f}, "Phase", nullptr, true},
                  {"_OffsetMount", vector1{0.0f}, "OffsetMount", nullptr, true},
                  {"_FrameIndex", vector1{1.0f}, "FrameIndex", nullptr, true},
                  {"_RegionCount", vector1{4.0f}, "RegionCount", nullptr, true}}}};
// The type of the initial value decides the kind of field the host sees: 1.0f publishes a plain
// number, where vector1{1.0f} would publish a one-component vector. SIZE alone is converted, its
// default 4 arriving as 0.04.
const OnePassDescriptor kTurbulentDisplaceEffect{
    .layout = {"comm:documents/material/turbulentdisplace.material", 310},
    .uniforms = {{{"AMOUNT", 1.0f, "amount"},
                  {"COMPLEXITY", 1.0f, "complexity"},
                  {"SIZE", 4.0f, "size", Through<Percent>},
                  {"OFFSET", vector2{0.0f, 0.0f}, "offset"},
                  {"EVOLUTION", 0.0f, "evolution"}}},
    .writesAlpha = true};

// Blending.
const OnePassDescriptor kAlphaChangeEffect{
    .layout = {"comm:documents/material/alphachange.material", 310, "TEXTURE_DIFFUSE", false,
               CF_COLOR_DEPTH_STENCIL},
    .uniforms = {{{"ALPHA_ZOOMSCALE", 50.0f, "Zoomscale"},
                  {"ALPHA_ALPHAVALUE", 0.5f, "AlphaValue"},
                  {"ALPHA_XYOFFSET", vector2{0.0f, 0.0f}, "AlphaXYoffsest"}}}};

// Stylisation.
const OnePassDescriptor kLaplaceSharpEffect{
    .layout = {.material = "comm:documents/material/laplacesharp.material",
               .queue = 310,
               .sizeUniform = "TARGETSIZE"},
    .uniforms = {{{"SHARPEN_STRENGTH", vector1{0.0f}, "sharpStrength", Through<OnLaplaceScale>}}},
    .internalSlot = "LAPLACE_COORDNATE"};
// The nullptr only keeps the position of an unused layout member, so that "ImageSize" ends up as
// the last one.
const OnePassDescriptor kFindEdgeEffect{.layout = {"comm:documents/shaders/posteffect/findedge.material", 100,
                                                   "_MainTex", true, CF_COLOR, "Queue", nullptr, "ImageSize"},
                                        .writesAlpha = true,
                                        .tellsWrongKind = true};
const OnePassDescriptor kToonEffect{.layout = {.material = "comm:documents/material/toon.material",
                                               .queue = 310,
                                               .sizeUniform = "TARGETSIZE"},
                                    .tellsWrongKind = true};
const OnePassDescriptor kOutlineEffect{.layout = {.material = "comm:documents/material/outline.material",
                                                  .queue = 310,
                                                  .sizeUniform = "TARGETSIZE"},
                                       .tellsWrongKind = true};
// With no converter on sigma, the host's number is the widening in pixels as it stands, and it
// starts at 0.
const OnePassDescriptor kOutlineExpandEffect{
    .layout = {.material = "comm:documents/material/outline_expand.material",
               .queue = 310,
               .sizeUniform = "TARGETSIZE"},
    .uniforms = {{{"SIGMA", vector1{0.0f}, "sigma"}}},
    .tellsWrongKind = true};
// FieldImage{} names no image, so SourceTex starts as an empty texture and the caller has to
// supply the colours. light_dot differs here: its SourceTex names an image to load.
const OnePassDescriptor kOutlineCombineEffect{
    .layout = {.material = "comm:documents/material/outline_combine.material",
               .queue = 310,
               .sizeUniform = "TARGETSIZE"},
    .uniforms = {{{"PRETHRESHOLD", vector1{0.0f}, "prethreshold"},
                  {"THRESHOLD", vector1{0.0f}, "threshold"},
                  {"SIGMA_R", vector1{0.0f}, "sigma_r"},
                  {"TEXTURE_DIFFUSE2", FieldImage{}, "SourceTex"}}},
    .tellsWrongKind = true};
// Uses the same uniform and field names as outline_combine for the range width and the second
// texture, but has no threshold pair.
const OnePassDescriptor kComicCombineEffect{
    .layout = {.material = "comm:documents/material/comic_combine.material",
               .queue = 310,
               .sizeUniform = "TARGETSIZE"},
    .uniforms = {{{"SIGMA_R", vector1{0.0f}, "sigma_r"}, {"TEXTURE_DIFFUSE2", FieldImage{}, "SourceTex"}}},
    .tellsWrongKind = true};
// The order of the entries is the order in which the fields are published, so moving a row changes
// what a host that lists them sees. gradient is the one number that doesn't start at 0.
const OnePassDescriptor kLightDotEffect{
    .layout = {.material = "comm:documents/material/light_dot.material",
               .queue = 310,
               .sizeUniform = "TARGETSIZE"},
    .uniforms = {{{"UV_DOT_RADIUS", vector1{0.0f}, "uv_dotRadius"},
                  {"UV_DOT_INTERNAL", vector1{0.0f}, "uv_dotInternal"},
                  {"ANGLE_CHANNEL", vector1{0.0f}, "angle_channel"},
                  {"CONTRAST_FACTOR", vector1{0.0f}, "contrastFactor"},
                  {"HALF_TONE_FACTOR", vector1{0.0f}, "half_toneFactor"},
                  {"TEXTURE_DIFFUSE2", FieldImage{kBlankTexture}, "SourceTex"},
                  {"SOFT_LIGHT_ALPHA", vector1{0.0f}, "soft_lightAlpha"},
                  {"THRESHOLD", vector1{0.0f}, "threshold"},
                  {"GRADIENT", vector1{2.0f}, "gradient"}}},
    .tellsWrongKind = true};

}  // namespace glimmora::posteffect
