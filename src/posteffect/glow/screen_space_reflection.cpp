/*
 * Adds screen-space reflections to the scene: a ray march over the scene's second colour
 * attachment, a pass that combines its result with the scene colour, a separable blur repeated a
 * tunable number of times, and a composite into the output. Initialize sets the fields, slots,
 * passes and half-size targets that Process relies on. Each stage reads the target written just
 * before it, so the order of the passes is fixed. The two blur targets swap roles within an
 * iteration, and the finished blur is in blurRT_.
 */
#include "posteffect/glow/screen_space_reflection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

// The paths go to MakePasses in this order while passes_ is indexed by Pass, so a new material has
// to be placed to match that enumeration.
constexpr std::array<const char*, 4> kMaterials = {
    "comm:documents/material/screen_space_reflection/ray_marching.material",
    "comm:documents/material/screen_space_reflection/reflection.material",
    "comm:documents/material/screen_space_reflection/boxblur1d.material",
    "comm:documents/material/screen_space_reflection/collect.material"};
constexpr float kScale = 0.5f;

}  // namespace

// Rounds up and keeps at least one iteration, since the composite reads blurRT_, which the loop
// alone fills. 2.3 gives 3, 0 gives 1 and 100 gives 64; NaN and infinity give 1, not the upper
// limit.
int ScreenSpaceReflection::Iterations(float blurStrength) {
  return std::isfinite(blurStrength) ? std::max(1, static_cast<int>(std::ceil(std::min(blurStrength, 64.0f))))
                                     : 1;
}

// The same rounding with a limit of 1024: 2.2 gives 3 and 5000 gives 1024. The lower bound of 1
// keeps the blur step from becoming zero.
int ScreenSpaceReflection::Radius(float blurSize) {
  return std::isfinite(blurSize) ? std::max(1, static_cast<int>(std::ceil(std::min(blurSize, 1024.0f)))) : 1;
}

std::optional<int> ScreenSpaceReflection::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  // Used twice: for the default values here and for publishing the names at the end.
  // `RefinedSteps` stays out of the table because it gets a default but is not published.
  const std::pair<const char*, float> defaults[] = {
      {"MarchingDistance", distance_}, {"MarchingPrecision", precision_},
      {"Thickness", thickness_},       {"BlurStrength", strength_},
      {"BlurSize", blurSize_},         {"ReflectionIntensity", intensity_}};
  for (const auto& [name, value] : defaults) SetDefault(name, value::Num(value));
  SetDefault("RefinedSteps", value::Num(refined_));
  maxDistanceSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_MaxDistance");
  resolutionSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_Resolution");
  thicknessSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_Thickness");
  refinedSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_RefinedSteps");
  texSizeSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "texSize");
  intensitySlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_Intensity");
  maskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_FWD_MASK");
  rayMarchSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_RAYMARCH");
  mainTexSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_MAINTEX");
  reflectSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_REFLECT");
  reflectBlurSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_REFLECT_BLUR");
  MakePasses(host, kMaterials);
  // A 1080 x 1920 view gives targets of 540 x 960. The scale is handed over beside the size for
  // each target.
  const maths::vector2 half = size * kScale, scale(kScale, kScale);
  // Nearest filtering returns the marched values as stored, without mixing neighbouring texels;
  // the three targets below are filtered linearly.
  rayMarchingRT_ = host.CreateRenderTarget(
      tamrixcore::ST_SWAP_UNIQUE,
      tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, half, tamrixcore::TW_CLAMP_TO_EDGE,
                                        tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST,
                                        tamrixcore::TF_NEAREST, 0),
      scale);
  for (gpu::RenderTargetHandle* target : {&reflectionRT_, &blurRT_, &blurRT2_})
    *target = host.CreateRenderTarget(
        tamrixcore::ST_SWAP_UNIQUE,
        tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, half, tamrixcore::TF_LINEAR,
                                          tamrixcore::TF_LINEAR, 0),
        scale);
  TakeSize(size);
  for (const auto& [name, value] : defaults) host.RegisterScriptParameter(name);
  return kQueue;
}

// Each axis is replaced on its own, so (0, 720) becomes (1, 720). The comparison is false for NaN
// too, which also becomes 1. Process divides by both components for the blur step.
void ScreenSpaceReflection::TakeSize(maths::vector2 size) {
  size_ = maths::vector2(size.x > 0.0f ? size.x : 1.0f, size.y > 0.0f ? size.y : 1.0f);
}

gpu::UniformValue ScreenSpaceReflection::Colour(gpu::RenderTargetHandle target) {
  return gpu::UniformValue(Host().GetAttachment(target, tamrixcore::TA_COLOR_0));
}

bool ScreenSpaceReflection::Begin(gpu::RenderContext& context, gpu::RenderTargetHandle target) {
  return BeginRenderPass(context, target, tamrixcore::CF_COLOR, {0, 0, 0, 0});
}

// Also ends the pass, so it may follow only a Begin that returned true, once, with the parameters
// set in between.
void ScreenSpaceReflection::Draw(gpu::RenderContext& context, Pass pass) {
  context.Draw(passes_[pass].quad, passes_[pass].material);
  context.EndRenderPass();
}

void ScreenSpaceReflection::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                                    gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!ready_) return;
  EffectHost& host = Host();
  const gpu::TextureHandle mask = host.GetAttachment(scene, tamrixcore::TA_COLOR_1);
  // Leaves before any pass is begun, so a scene without a second colour attachment gets no draw
  // from this effect, not even the composite.
  if (!mask) return;
  // The full view size, although the targets it is used with are half as large.
  const gpu::UniformValue texSize(size_);
  const gpu::MaterialHandle march = passes_[kRayMarch].material, reflect = passes_[kReflection].material;
  const gpu::MaterialHandle blur = passes_[kBlur].material, collect = passes_[kCollect].material;

  if (Begin(context, rayMarchingRT_)) {
    host.SetParameter(march, maskSlot_, gpu::UniformValue(mask));
    // The lower limits here and below keep zero or negative settings from reaching the shader: a
    // distance of 0 is sent as 0.1 and a thickness of 0 as 0.001. `RefinedSteps` is passed on as
    // read.
    host.SetParameter(march, maxDistanceSlot_,
                      gpu::UniformValue(std::max(fields_.Scalar(host, "MarchingDistance", distance_), 0.1f)));
    host.SetParameter(
        march, resolutionSlot_,
        gpu::UniformValue(std::max(fields_.Scalar(host, "MarchingPrecision", precision_), 0.1f)));
    host.SetParameter(march, thicknessSlot_,
                      gpu::UniformValue(std::max(fields_.Scalar(host, "Thickness", thickness_), 0.001f)));
    host.SetParameter(march, refinedSlot_, gpu::UniformValue(fields_.Scalar(host, "RefinedSteps", refined_)));
    host.SetParameter(march, texSizeSlot_, texSize);
    Draw(context, kRayMarch);
  }
  if (Begin(context, reflectionRT_)) {
    host.SetParameter(reflect, rayMarchSlot_, Colour(rayMarchingRT_));
    host.SetParameter(reflect, mainTexSlot_, Colour(scene));
    host.SetParameter(reflect, texSizeSlot_, texSize);
    Draw(context, kReflection);
  }
  const int iterations = Iterations(fields_.Scalar(host, "BlurStrength", strength_));
  const auto r = static_cast<float>(Radius(fields_.Scalar(host, "BlurSize", blurSize_)));
  // Each iteration goes across into blurRT2_ and then down into blurRT_. With two iterations the
  // path is reflectionRT_, blurRT2_, blurRT_, blurRT2_, blurRT_: four draws, none reading the
  // target it writes.
  for (int i = 0; i < iterations; ++i) {
    if (Begin(context, blurRT2_)) {
      host.SetParameter(blur, reflectSlot_, Colour(i == 0 ? reflectionRT_ : blurRT_));
      // The step is measured in view pixels: r = 3 at a width of 1080 gives 3/1080, which is 1.5
      // texels of the half-size target. Both directions share one material, so the step is set
      // again before each draw.
      host.SetParameter(blur, "step", value::Value(maths::vector2(r / size_.x, 0.0f)));
      Draw(context, kBlur);
    }
    if (Begin(context, blurRT_)) {
      host.SetParameter(blur, reflectSlot_, Colour(blurRT2_));
      host.SetParameter(blur, "step", value::Value(maths::vector2(0.0f, r / size_.y)));
      Draw(context, kBlur);
    }
  }
  if (Begin(context, output)) {
    // The vertical pass comes last in each iteration, so the result is here whatever the iteration
    // count. The scene colour is bound beside it at full size.
    host.SetParameter(collect, reflectBlurSlot_, Colour(blurRT_));
    host.SetParameter(collect, mainTexSlot_, Colour(scene));
    host.SetParameter(collect, intensitySlot_,
                      gpu::UniformValue(fields_.Scalar(host, "ReflectionIntensity", intensity_)));
    Draw(context, kCollect);
  }
}

}  // namespace glimmora::posteffect
