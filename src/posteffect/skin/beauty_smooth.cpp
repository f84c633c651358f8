/*
 * Smooths a picture in four draws, each reading what earlier ones left in the effect's own
 * targets. Initialize makes the slots, materials and targets and writes the uniforms that stay
 * fixed between frames. Process refreshes the rest and chains the draws through Draw, which leaves
 * its pass open for Process to end.
 */
#include "posteffect/skin/beauty_smooth.h"

#include "platform/tamrixcore/engine_constants.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

namespace {

constexpr int kQueue = 100;
constexpr std::string_view kBlurMaterial = "docs:beauty/material/gaussianblurbeauty.material";
constexpr std::string_view kHighPassMaterial = "docs:beauty/material/highpass.material";
constexpr std::string_view kBlendMaterial = "docs:beauty/material/smoothblend.material";
constexpr std::string_view kMaskImage = "docs:beauty/yuvdst.png";

}  // namespace

std::optional<int> BeautySmooth::Initialize(EffectHost& host, maths::vector2 viewSize) {
  SetField("queue", value::Int(kQueue));
  SetField("intensity", value::Num(intensity_));
  size_ = viewSize;
  stepSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
  originSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_ORIGIN");
  blurSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BLUR");
  maskSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_MASK");
  intensitySlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_INTENSITY");
  host.NewParameterSlot(tamrixcore::INTERNAL, "GAUSSUAN_COORDNATE");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  mask_ = host.LoadTexture(kMaskImage);
  blur_ = host.CreateRenderObject(kBlurMaterial);
  highPass_ = host.CreateRenderObject(kHighPassMaterial);
  blend_ = host.CreateRenderObject(kBlendMaterial);
  // Checked before the targets are made, so a missing mask or material ends the setup without
  // creating them.
  if (!mask_ || !blur_.material || !highPass_.material || !blend_.material) return std::nullopt;
  blurred_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size_);
  detail_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size_);
  blurredDetail_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_C, size_);
  // Needs both the blur material and size_, so it follows their assignment.
  WriteStep();
  host.SetParameter(blend_.material, intensitySlot_, gpu::UniformValue(intensity_));
  // The mask is written only here; the intensity above is sent again every frame.
  host.SetParameter(blend_.material, maskSlot_, value::Value(mask_));
  return kQueue;
}

void BeautySmooth::WriteStep() {
  // Both axes are taken at once: over a 1000 x 500 view, 5 pixels become (0.005, 0.01).
  Host().SetParameter(blur_.material, stepSlot_,
                      gpu::UniformValue(PixelStep(Stepsize1, {1.0f, 1.0f}, size_)));
}

void BeautySmooth::Resizeview(maths::vector2 viewSize) {
  size_ = viewSize;
  // A resize that comes before the blur material exists only records the size.
  if (blur_.material) WriteStep();
}

void BeautySmooth::Draw(gpu::RenderContext& context, const gpu::RenderObject& object,
                        gpu::RenderTargetHandle input, gpu::RenderTargetHandle target) {
  if (!context.PushRenderTarget(target)) return;
  context.ClearBuffer(tamrixcore::CF_COLOR);
  // The input is written for each draw because blur_ is drawn twice a frame, first on the scene
  // and then on the detail; without this the second blur would sample the scene again.
  Host().SetParameter(object.material, diffuseSlot_,
                      gpu::UniformValue(Host().GetAttachment(input, tamrixcore::TA_COLOR_0)));
  context.Draw(object);
}

void BeautySmooth::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                           gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  if (!blend_.material) return;
  // A field that yields no scalar leaves the last good intensity in use.
  if (auto intensity = ScalarOf(Field("intensity"))) intensity_ = *intensity;
  const gpu::UniformValue picture(Host().GetAttachment(scene, tamrixcore::TA_COLOR_0));
  Host().SetParameter(highPass_.material, originSlot_, picture);
  Host().SetParameter(blend_.material, intensitySlot_, gpu::UniformValue(intensity_));
  // The order is fixed by the data: the high pass reads blurred_, and the second blur reads the
  // detail_ it produces.
  Draw(context, blur_, scene, blurred_);
  Draw(context, highPass_, blurred_, detail_);
  Draw(context, blur_, detail_, blurredDetail_);
  Host().SetParameter(blend_.material, originSlot_, picture);
  Host().SetParameter(blend_.material, blurSlot_,
                      gpu::UniformValue(Host().GetAttachment(blurred_, tamrixcore::TA_COLOR_0)));
  // The blurred detail reaches the blend through the diffuse slot that Draw fills, beside the
  // original picture and the first blur set above.
  Draw(context, blend_, blurredDetail_, output);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
