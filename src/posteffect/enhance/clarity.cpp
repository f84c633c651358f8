/*
 * Sharpens the frame with a chain of five passes, each reading the scene, a target filled by an
 * earlier pass, or both. Initialize prepares the slots, materials, sizes and four small targets;
 * Process then fills targets_ from index 0 to 3 and fuses the last one with the scene into the
 * output. The order of the passes is the order of the data, so moving one would make another read
 * an old image. The offsets come from UpdateSize, and the script numbers are read again for each
 * fuse.
 */
#include "posteffect/enhance/clarity.h"

#include <string>

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

// The order is that of the Instance enum, which indexes passes_. BtblurAlpha is listed twice so
// that its down and across passes each have an instance with parameters of their own.
constexpr std::array<const char*, 5> kMaterials = {
    "comm:documents/material/Btblur.material", "comm:documents/material/Btedge.material",
    "comm:documents/material/BtblurAlpha.material", "comm:documents/material/BtblurAlpha.material",
    "comm:documents/material/Btfuse.material"};
// Tag i belongs to targets_[i]; the four differ because each pass samples a target while it draws
// into another.
constexpr std::array<tamrixcore::SwapTag, 4> kTags = {tamrixcore::ST_SWAP_A, tamrixcore::ST_SWAP_B,
                                                      tamrixcore::ST_SWAP_C, tamrixcore::ST_SWAP_D};
constexpr std::array<const char*, 17> kSlots = {"texBlurWidthOffset1",
                                                "texBlurWidthOffset2",
                                                "texBlurWidthOffset3",
                                                "texBlurHeightOffset1",
                                                "texBlurHeightOffset2",
                                                "texBlurHeightOffset3",
                                                "widthOffset",
                                                "heightOffset",
                                                "blurAlpha",
                                                "sharpen",
                                                "smoothScaleFactor",
                                                "TEXTURE_DIFFUSE1",
                                                "TEXTURE_DIFFUSE2",
                                                "TEXTURE_DIFFUSE3",
                                                "srcImageTex1",
                                                "srcImageTex2",
                                                "blurImageTex2"};
constexpr const char* kBlurAlpha = "blurAlpha_params";
constexpr const char* kSharpen = "sharpen_params";
constexpr const char* kSmoothScale = "smoothScaleFactor_params";

}  // namespace

Clarity::Offsets Clarity::OffsetsOf(maths::vector2 size) {
  Offsets o;
  o.size = size;
  o.downsample = size / 3.0f;
  // A zero, negative or NaN side gives 0 instead of a division by zero. For a 1080 x 1920 view the
  // small size is 360 x 640, hence hOffset 1/640 = 0.0015625 and wOffset 1/360, about 0.00278.
  const auto inverse = [](float v) { return v > 0.0f ? 1.0f / v : 0.0f; };
  o.hOffset = inverse(o.downsample.y);
  o.wOffset = inverse(o.downsample.x);
  o.hOffset2 = inverse(size.y);
  o.wOffset2 = inverse(size.x);
  return o;
}

std::optional<int> Clarity::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  for (const auto& [name, value] : {std::pair{kBlurAlpha, blurAlpha_}, std::pair{kSharpen, sharpen_},
                                    std::pair{kSmoothScale, smoothScale_}})
    SetDefault(name, value::Num(value));
  for (const char* slot : kSlots) host.NewParameterSlot(tamrixcore::UNIFORM, slot);
  MakePasses(host, kMaterials);
  // The targets take their size from downsamplesize, so the sizes come first.
  UpdateSize(size);
  for (std::size_t i = 0; i < kTags.size(); ++i) {
    targets_[i] = host.CreateRenderTarget(kTags[i], offsets_.downsample);
    host.SetResizeviewFlag(targets_[i], false);
  }
  // Process sends these again before the fuse; here they give the material its numbers before a
  // first frame.
  if (ready_) PushFields();
  for (const char* name : {kBlurAlpha, kSharpen, kSmoothScale}) host.RegisterScriptParameter(name);
  return kQueue;
}

// Process reads offsets_ and not the published fields, so a script that writes hOffset does not
// alter the blur.
void Clarity::UpdateSize(maths::vector2 size) {
  offsets_ = OffsetsOf(size);
  SetField("size", value::Value(offsets_.size));
  SetField("downsamplesize", value::Value(offsets_.downsample));
  SetField("hOffset", value::Num(offsets_.hOffset));
  SetField("wOffset", value::Num(offsets_.wOffset));
  SetField("hOffset2", value::Num(offsets_.hOffset2));
  SetField("wOffset2", value::Num(offsets_.wOffset2));
}

void Clarity::Set(Instance instance, std::string_view name, float value) {
  Host().SetParameter(passes_[instance].material, name, value::Value(maths::vector1{value}));
}

// Binds the first colour attachment of a target as a texture. The attachment is looked up from the
// handle at each call, so it is fetched afresh for every frame drawn.
void Clarity::Set(Instance instance, std::string_view name, gpu::RenderTargetHandle colourOf) {
  Host().SetParameter(passes_[instance].material, Host().NewParameterSlot(tamrixcore::UNIFORM, name),
                      gpu::UniformValue(Host().GetAttachment(colourOf, tamrixcore::TA_COLOR_0)));
}

void Clarity::PushFields() {
  EffectHost& host = Host();
  Set(kFuse, "blurAlpha", fields_.Scalar(host, kBlurAlpha, blurAlpha_));
  Set(kFuse, "sharpen", fields_.Scalar(host, kSharpen, sharpen_));
  Set(kFuse, "smoothScaleFactor", fields_.Scalar(host, kSmoothScale, smoothScale_));
}

void Clarity::Pass(gpu::RenderContext& context, Instance instance, gpu::RenderTargetHandle target) {
  passes_[instance].Draw(context, target);
}

void Clarity::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                      gpu::RenderTargetHandle output) {
  if (!ready_) return;
  const Offsets& o = offsets_;
  // Blur: down, at a third of the view.
  Set(kBlur, "texBlurWidthOffset1", 0.0f);
  // With the width offset at 0 and this one at one texel of the small size, the samples spread
  // along the height only.
  Set(kBlur, "texBlurHeightOffset1", o.hOffset);
  Set(kBlur, "TEXTURE_DIFFUSE1", scene);
  Pass(context, kBlur, targets_[0]);
  // Edge: the frame against its blur, across.
  Set(kEdge, "TEXTURE_DIFFUSE2", targets_[0]);
  Set(kEdge, "srcImageTex1", scene);
  Set(kEdge, "texBlurWidthOffset2", o.wOffset);
  Set(kEdge, "texBlurHeightOffset2", 0.0f);
  Pass(context, kEdge, targets_[1]);
  // The edge image blurred down, then across.
  Set(kAlpha1, "TEXTURE_DIFFUSE3", targets_[1]);
  Set(kAlpha1, "texBlurWidthOffset3", 0.0f);
  Set(kAlpha1, "texBlurHeightOffset3", o.hOffset);
  Pass(context, kAlpha1, targets_[2]);
  // The same material as the pass before, fed with its result, so the down pass has to be finished
  // first.
  Set(kAlpha2, "TEXTURE_DIFFUSE3", targets_[2]);
  Set(kAlpha2, "texBlurWidthOffset3", o.wOffset);
  Set(kAlpha2, "texBlurHeightOffset3", 0.0f);
  Pass(context, kAlpha2, targets_[3]);
  // Fuse, at full size.
  Set(kFuse, "srcImageTex2", scene);
  Set(kFuse, "blurImageTex2", targets_[3]);
  // The fuse draws at full size, so its steps are full-size texels: 1/1080 and 1/1920 for the view
  // used as an example above.
  Set(kFuse, "widthOffset", o.wOffset2);
  Set(kFuse, "heightOffset", o.hOffset2);
  // Reads the script fields again, so a change made between frames shows in this frame's fuse.
  PushFields();
  Pass(context, kFuse, output);
}

}  // namespace glimmora::posteffect
