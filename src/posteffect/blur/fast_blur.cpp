#include "posteffect/blur/fast_blur.h"

#include "platform/corelib/log.h"
#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

namespace {
constexpr int kQueue = 500;
}  // namespace

std::optional<int> FastBlur::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  const int stepSlot = host.NewParameterSlot(tamrixcore::UNIFORM, "GAUSSIAN_STEP");
  host.NewParameterSlot(tamrixcore::INTERNAL, "GAUSSUAN_COORDNATE");
  alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  for (auto [pass, path] : {std::pair{&across_, kGaussianBlurMaterial},
                            std::pair{&down_, kGaussianBlurMaterial}, std::pair{&copy_, kIdentityMaterial}}) {
    if (!pass->Make(host, path)) return std::nullopt;
  }
  steps_.emplace(across_.material, down_.material, stepSlot, size);
  steps_->Write(host);
  SetAlpha(host, 1.0f);
  swapA_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  swapB_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  SetField("Blurriness", value::Value::number(1.0));
  SetField("Horizontal", value::Bool(true));
  SetField("Vertical", value::Bool(true));
  for (const char* field : {"Blurriness", "Horizontal", "Vertical"}) host.RegisterScriptParameter(field);
  return kQueue;
}

void FastBlur::SetAlpha(EffectHost& host, float alpha) {
  for (const QuadPass* pass : {&across_, &down_, &copy_})
    host.SetParameter(pass->material, alphaSlot_, gpu::UniformValue(alpha));
}

void FastBlur::Resizeview(maths::vector2 size) {
  if (steps_) steps_->Resize(Host(), size);
}

bool FastBlur::Switch(const char* field) const {
  const value::Value value = Field(field);
  return !(value.isNil() || (value.isBoolean() && value.asBoolean() == false));
}

void FastBlur::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                       gpu::RenderTargetHandle output) {
  if (!steps_) return;
  if (auto blurriness = ScalarOf(Field("Blurriness"))) blurriness_ = *blurriness;
  const float scaled = blurriness_ * BLURRINESS_SCALER;
  const bool horizontal = Switch("Horizontal");
  const bool vertical = Switch("Vertical");
  if (horizontal && vertical)
    _FullPass(context, scaled, scene, output);
  else if (horizontal || vertical)
    _HalfPass(context, horizontal ? across_ : down_, scaled, scene, output);
  else
    _BlitPass(context, scene, output);
}

gpu::EffectAccess FastBlur::Access() const {
  float blurriness = blurriness_;
  if (auto field = ScalarOf(Field("Blurriness"))) blurriness = *field;
  const bool pairs = Switch("Horizontal") && Switch("Vertical");
  return {.reads_original = false,
          .writes_original = false,
          .reads_output = pairs && _GetCount(blurriness * BLURRINESS_SCALER) > 1.0f};
}

void FastBlur::_UpdateStepsize(float scaled, int pass) {
  steps_->Push(Host(), BlurPassStep(scaled, pass));
}

void FastBlur::Draw(gpu::RenderContext& context, const QuadPass& pass, gpu::RenderTargetHandle input,
                    gpu::RenderTargetHandle target, int clearFlags) {
  if (!BeginRenderPass(context, target, clearFlags)) return;
  Host().SetParameter(pass.material, diffuseSlot_,
                      gpu::UniformValue(Host().GetAttachment(input, tamrixcore::TA_COLOR_0)));
  context.Draw(pass.quad, pass.material);
  context.EndRenderPass();
}

void FastBlur::_FullPass(gpu::RenderContext& context, float scaled, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  gpu::RenderTargetHandle input = scene;
  const int count = static_cast<int>(_GetCount(scaled));
  for (int pass = 1; pass <= count; ++pass) {
    _UpdateStepsize(scaled, pass);
    Draw(context, across_, input, swapA_, tamrixcore::CF_COLOR);
    Draw(context, down_, swapA_, output, tamrixcore::CF_COLOR);
    input = output;
  }
}

void FastBlur::_HalfPass(gpu::RenderContext& context, const QuadPass& pass, float scaled,
                         gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  gpu::RenderTargetHandle input = scene;
  const int count = static_cast<int>(_GetCount(scaled));
  for (int i = 1; i <= count; ++i) {
    _UpdateStepsize(scaled, i);
    const gpu::RenderTargetHandle target = i == count ? output : (i % 2 == 1 ? swapA_ : swapB_);
    Draw(context, pass, input, target, tamrixcore::CF_COLOR);
    input = target;
  }
}

void FastBlur::_BlitPass(gpu::RenderContext& context, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  Draw(context, copy_, scene, output, 0);
  corelib::LogWarning("Horizontal and Vertical both false");
}

std::optional<int> FastBlurAlpha::Initialize(EffectHost& host, maths::vector2 size) {
  const std::optional<int> queue = FastBlur::Initialize(host, size);
  if (queue) SetAlpha(host, 0.0f);
  return queue;
}

}  // namespace glimmora::posteffect
