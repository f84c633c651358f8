/*
 * Enhances tone by turning the original frame into block histograms, these into lookup tables, and
 * the scene into the output through the tables. Initialize derives the sizes from the view and the
 * model level before it makes targets and materials. Process first sends the changed script
 * fields, then copies the fields as the new reference, then draws the three steps in order, since
 * each later one reads what the one before it wrote. A resize and a model level change share one
 * path, which renews sizes, uniforms and both targets.
 */
#include "posteffect/enhance/smart_enhance.h"

#include <cmath>
#include <string>

#include "core/global_flags.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

// Indexed by Step, so the order here must match that enum.
constexpr std::array<const char*, 3> kMaterials = {
    "comm:documents/shaders/posteffect/smart_enhance/histogram_gen_step.material",
    "comm:documents/shaders/posteffect/smart_enhance/lut_gen_step.material",
    "comm:documents/shaders/posteffect/smart_enhance/lut_apply_step.material"};

// Ties a script field to its shader uniform and its default. kCurves must stay as long as curves_,
// and kApplied as long as applied_, since one index runs through both.
struct CurveField {
  const char* name;
  const char* uniform;
  float value;
};
constexpr float kSigma = 88.3f, kSigmaIos = 90.3f;
constexpr std::array<CurveField, 12> kCurves = {
    {{"gamma_rgb", "GAMMA_RGB", 1.1f},
     {"alpha_high_rgb", "ALPHA_HIGH_RGB", 0.93f},
     {"alpha_high_diff_gain_rgb", "ALPHA_HIGH_DIFF_GAIN_RGB", 1.0f},
     {"alpha_high_diff_gain_rgb_min", "ALPHA_HIGH_DIFF_GAIN_RGB_MIN", 1.0f},
     {"alpha_high_diff_gain_rgb_max", "ALPHA_HIGH_DIFF_GAIN_RGB_MAX", 1.0f},
     {"alpha_low_rgb", "ALPHA_LOW_RGB", 0.71f},
     {"alpha_low_diff_gain_rgb", "ALPHA_LOW_DIFF_GAIN_RGB", 1.0f},
     {"alpha_low_diff_gain_rgb_min", "ALPHA_LOW_DIFF_GAIN_RGB_MIN", 1.0f},
     {"alpha_low_diff_gain_rgb_max", "ALPHA_LOW_DIFF_GAIN_RGB_MAX", 1.0f},
     {"g0_gain_rgb", "G0_GAIN_RGB", 0.62f},
     {"sigma_rgb", "SIGMA_RGB", kSigma},
     {"beta_rgb", "BETA_RGB", 1.0f}}};
// Position of sigma_rgb in kCurves, counted from 0. It must move with that row, or the iOS default
// would land on another curve.
constexpr std::size_t kSigmaField = 10;
// The numbers on the apply material; model_level sits between them in the published order.
constexpr std::array<CurveField, 3> kApplied = {{{"saturation_gain", "SATURATION_GAIN", 0.05f},
                                                 {"split_direction", "SPLIT_DIRECTION", 0.0f},
                                                 {"split_ratio", "SPLIT_RATIO", 1.0f}}};
constexpr const char* kModelLevel = "model_level";

std::string Backup(std::string_view name) {
  return std::string(name) + "_bak";
}

}  // namespace

// The first test is negated because comparisons with NaN are false: a plain level < 1 would let
// NaN fall through to 540, the largest size. A level of 0.5 gives 54, 1.5 gives 108 and exactly 2
// gives 540.
float SmartEnhance::MaxFrameWidth(float level) {
  if (!(level >= 1.0f)) return 54.0f;  // below 1, and what is no number
  return level < 2.0f ? 108.0f : 540.0f;
}

// Shrinks but does not enlarge: a 1080 x 1920 view under a limit of 540 becomes 540 x 960, while a
// 400 x 300 view stays as it is. The second test keeps the division off a zero width even when the
// limit is negative.
maths::vector2 SmartEnhance::ProcessingSize(maths::vector2 view, float maxWidth) {
  if (view.x > maxWidth && view.x > 0.0f) return {maxWidth, view.y * maxWidth / view.x};
  return view;
}

maths::vector2 SmartEnhance::HistogramSize(maths::vector2 processing) {
  // Keeps at least one tile, so an empty side still gives a target of 16 texels. A side of 540 is
  // 33.75 tiles and becomes 34, or 544 texels; 960 is exactly 60 tiles and stays.
  const auto tiles = [](float side) { return std::max(1.0f, std::ceil(side / kTile)) * kTile; };
  return {tiles(processing.x), tiles(processing.y)};
}

void SmartEnhance::UpdateMaxFrameWidth() {
  maxFrameWidth_ = MaxFrameWidth(fields_.Scalar(Host(), kModelLevel, modelLevel_));
}

void SmartEnhance::DeriveSizes() {
  procFrameSize_ = ProcessingSize(size_, maxFrameWidth_);
  histogramSize_ = HistogramSize(procFrameSize_);
}

std::optional<int> SmartEnhance::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  for (std::size_t i = 0; i < kCurves.size(); ++i) {
    float value = kCurves[i].value;
    if (i == kSigmaField && core::Flags().On(core::Platform::IOS)) value = kSigmaIos;
    curves_[i] = maths::vector3(value);
    SetDefault(kCurves[i].name, value::Value(curves_[i]));
  }
  for (std::size_t i = 0; i < kApplied.size(); ++i) {
    applied_[i] = kApplied[i].value;
    SetDefault(kApplied[i].name, value::Num(applied_[i]));
  }
  SetDefault(kModelLevel, value::Num(modelLevel_));
  SetField("block_size", value::Value(blockSize_));
  UpdateMaxFrameWidth();
  size_ = size;
  DeriveSizes();
  // Taken before the first frame, so that Process finds no difference then; the start values are
  // therefore sent to the materials directly below.
  BackupStates();
  CreateFBOs(host);
  frameSizeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "FRAME_SIZE");
  blockSizeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BLOCK_SIZE");
  histogramSizeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "HISTOGRAM_SIZE");
  curFrameSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CUR_FRAME");
  histogramSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "HISTOGRAM");
  rgbLutSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "RGB_LUT");
  for (std::size_t i = 0; i < kMaterials.size(); ++i) {
    // A material that fails is skipped here and by the later writes, and Process draws nothing
    // while one of the three is missing.
    if (!passes_[i].Make(host, kMaterials[i])) continue;
    host.SetParameter(passes_[i].material, blockSizeSlot_, gpu::UniformValue(blockSize_));
  }
  SetSizes();
  if (passes_[kTable].material)
    for (std::size_t i = 0; i < kCurves.size(); ++i)
      host.SetParameter(passes_[kTable].material, kCurves[i].uniform,
                        value::Value(fields_.Vector3(host, kCurves[i].name, curves_[i])));
  if (passes_[kApply].material)
    for (std::size_t i = 0; i < kApplied.size(); ++i)
      host.SetParameter(passes_[kApply].material, kApplied[i].uniform,
                        value::Value(maths::vector1{fields_.Scalar(host, kApplied[i].name, applied_[i])}));
  for (const CurveField& field : kCurves) host.RegisterScriptParameter(field.name);
  host.RegisterScriptParameter(kApplied[0].name);
  host.RegisterScriptParameter(kModelLevel);
  host.RegisterScriptParameter(kApplied[1].name);
  host.RegisterScriptParameter(kApplied[2].name);
  return kQueue;
}

// Drops the old pair before making the new one; on the first call both handles are empty and
// nothing is discarded. The size fields are published here, so they change together with the
// targets.
void SmartEnhance::CreateFBOs(EffectHost& host) {
  if (histogram_) host.DiscardRenderTarget(histogram_);
  if (lut_) host.DiscardRenderTarget(lut_);
  histogram_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, histogramSize_);
  lut_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, histogramSize_);
  SetField("size", value::Value(size_));
  SetField("proc_frame_size", value::Value(procFrameSize_));
  SetField("histogram_size", value::Value(histogramSize_));
  SetField("max_frame_width", value::Num(maxFrameWidth_));
}

void SmartEnhance::SetSizes() {
  for (const QuadPass& pass : passes_) {
    if (!pass.material) continue;
    Host().SetParameter(pass.material, frameSizeSlot_, gpu::UniformValue(procFrameSize_));
    Host().SetParameter(pass.material, histogramSizeSlot_, gpu::UniformValue(histogramSize_));
  }
}

void SmartEnhance::Resizeview(maths::vector2 size) {
  size_ = size;
  DeriveSizes();
  SetSizes();
  CreateFBOs(Host());
}

void SmartEnhance::BackupStates() {
  for (const CurveField& field : kCurves) SetField(Backup(field.name), Field(field.name));
  for (const CurveField& field : kApplied) SetField(Backup(field.name), Field(field.name));
  SetField(Backup(kModelLevel), Field(kModelLevel));
}

void SmartEnhance::UpdateRenderParameters() {
  EffectHost& host = Host();
  // Compares the published values themselves, not the numbers read from them, so a field counts as
  // changed as soon as it differs from its copy.
  const auto changed = [&](std::string_view name) { return !(Field(name) == Field(Backup(name))); };
  for (std::size_t i = 0; i < kCurves.size(); ++i)
    if (changed(kCurves[i].name) && passes_[kTable].material)
      host.SetParameter(passes_[kTable].material, kCurves[i].uniform,
                        value::Value(fields_.Vector3(host, kCurves[i].name, curves_[i])));
  for (std::size_t i = 0; i < kApplied.size(); ++i)
    if (changed(kApplied[i].name) && passes_[kApply].material)
      host.SetParameter(passes_[kApply].material, kApplied[i].uniform,
                        value::Value(maths::vector1{fields_.Scalar(host, kApplied[i].name, applied_[i])}));
  // Runs the resize path with the present view. Going from level 0.5 to 1.5 moves the limit from
  // 54 to 108; going from 2 to 3 leaves it at 540, yet both targets are still remade.
  if (changed(kModelLevel)) {
    UpdateMaxFrameWidth();
    Resizeview(size_);
  }
}

void SmartEnhance::Pass(gpu::RenderContext& context, Step step, gpu::RenderTargetHandle target) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR, {0, 0, 0, 1})) return;
  context.Draw(passes_[step].quad, passes_[step].material);
  context.EndRenderPass();
}

void SmartEnhance::Process(gpu::RenderContext& context, gpu::RenderTargetHandle original,
                           gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  // The comparison must run before the copy, which would otherwise hide each change.
  UpdateRenderParameters();
  BackupStates();
  if (!passes_[kHistogram].material || !passes_[kTable].material || !passes_[kApply].material) return;
  EffectHost& host = Host();
  const auto colour = [&](gpu::RenderTargetHandle target) {
    return gpu::UniformValue(host.GetAttachment(target, tamrixcore::TA_COLOR_0));
  };
  host.SetParameter(passes_[kHistogram].material, curFrameSlot_, colour(original));
  Pass(context, kHistogram, histogram_);
  host.SetParameter(passes_[kTable].material, histogramSlot_, colour(histogram_));
  Pass(context, kTable, lut_);
  host.SetParameter(passes_[kApply].material, curFrameSlot_, colour(scene));
  host.SetParameter(passes_[kApply].material, rgbLutSlot_, colour(lut_));
  Pass(context, kApply, output);
}

}  // namespace glimmora::posteffect
