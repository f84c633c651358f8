/*
 * Draws the scene once with a separate scale and offset per colour channel. Initialize publishes
 * the fields, creates the parameter slots and builds the pass; Process then refreshes the uniforms
 * from the fields and draws. The vectors_ table links each field to its uniform, slot and last
 * readable value, and the setters change fields only, so their effect shows at the next Process.
 */
#include "posteffect/distort/rgb_separate.h"

#include "platform/gpu/device.h"
#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 320;

// A border axis samples the picture with the device's border clamp (GpuWrap of passes.h), and the
// material makes the border itself as well, for a context that clamps to the edge instead.

}  // namespace

std::optional<int> RgbSeparate::Initialize(EffectHost& host, maths::vector2) {
  SetField("Queue", value::Int(kQueue));
  for (const Vector& v : vectors_) SetField(v.field, value::Value(v.value));
  SetField("WrapS", value::Int(tamrixcore::TW_CLAMP_TO_BORDER));
  SetField("WrapT", value::Int(tamrixcore::TW_CLAMP_TO_BORDER));
  for (Vector& v : vectors_) v.slot = host.NewParameterSlot(tamrixcore::UNIFORM, v.uniform);
  screenSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_SCREEN");
  alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
  // SetAlpha and WriteUniforms write to pass_.material, so the pass must be made first. On failure
  // no script parameter has been registered yet.
  if (!pass_.Make(host, kRgbSeparateMaterial)) return std::nullopt;
  SetAlpha(host, 1.0f);
  WriteUniforms();
  host.RegisterScriptParameter("UseBorder");
  // UseBorder is the seventh entry and was registered just above, so the loop stops at six to
  // avoid registering it twice.
  for (size_t i = 0; i < 6; ++i) host.RegisterScriptParameter(vectors_[i].field);
  return kQueue;
}

void RgbSeparate::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                          gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  // Leaving here is harmless to the picture, since its sampling hasn't been changed yet.
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  const gpu::TextureHandle picture = host.GetAttachment(scene, tamrixcore::TA_COLOR_0);
  gpu::IDevice& device = host.Device();
  // Sampling is set on the texture itself, so the old state is saved for restoring. Without a
  // saved state, the picture is drawn with the wraps it has.
  const std::optional<gpu::Sampling> before = device.GetSampling(picture);
  if (before) {
    gpu::Sampling during = *before;
    during.wrap_s = GpuWrap(WrapField("WrapS"));
    during.wrap_t = GpuWrap(WrapField("WrapT"));
    device.SetSampling(picture, during);
  }
  host.SetParameter(pass_.material, screenSlot_, gpu::UniformValue(picture));
  WriteUniforms();
  context.Draw(pass_.quad, pass_.material);
  context.EndRenderPass();
  if (before) device.SetSampling(picture, *before);
}

void RgbSeparate::SetWrap(tamrixcore::TextureWrap horizontal, tamrixcore::TextureWrap vertical) {
  SetField("WrapS", value::Int(horizontal));
  SetField("WrapT", value::Int(vertical));
  // A border wrap across and another wrap down give (1, 0).
  SetField("UseBorder",
           value::Value(maths::vector2(horizontal == tamrixcore::TW_CLAMP_TO_BORDER ? 1.0f : 0.0f,
                                       vertical == tamrixcore::TW_CLAMP_TO_BORDER ? 1.0f : 0.0f)));
}

void RgbSeparate::SetAlpha(EffectHost& host, float alpha) {
  host.SetParameter(pass_.material, alphaSlot_, gpu::UniformValue(alpha));
}

void RgbSeparate::SetChannelField(size_t index, float x, float y) {
  SetField(vectors_[index].field, value::Value(maths::vector2(x, y)));
}

void RgbSeparate::WriteUniforms() {
  for (Vector& v : vectors_) {
    // A field that can't be read as a two-component vector leaves the last good value in place,
    // and that value is sent again.
    if (auto read = Vector2Of(Field(v.field))) v.value = *read;
    Host().SetParameter(pass_.material, v.slot, gpu::UniformValue(v.value));
  }
}

tamrixcore::TextureWrap RgbSeparate::WrapField(const char* name) const {
  const value::Value field = Field(name);
  // Accepts a plain number first, then whatever ScalarOf can read, and falls back to the border
  // clamp.
  if (std::optional<double> wrap = field.asNumber()) return static_cast<tamrixcore::TextureWrap>(*wrap);
  if (std::optional<float> wrap = ScalarOf(field)) return static_cast<tamrixcore::TextureWrap>(*wrap);
  return tamrixcore::TW_CLAMP_TO_BORDER;
}

}  // namespace glimmora::posteffect
