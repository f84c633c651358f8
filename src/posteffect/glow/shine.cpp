#include "posteffect/glow/shine.h"

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr int kQueue = 100;
constexpr const char* kMotionMaterial = "docs:material/shinemotion.material";
constexpr const char* kBlurMaterial = "docs:material/shineseperateblur.material";
constexpr const char* kLightMaterial = "docs:material/shinevolumnlight.material";

}  // namespace

std::optional<int> Shine::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  for (const char* name :
       {"CUR_FRAME_TEXTURE", "PRE_FRAME_TEXTURE", "MOTION_TEXTURE", "RADIUS", "UNIFORM_OFFSET",
        "FRAME_TEXTURE", "BRIGHT_TEXTURE", "UNIFORM_LIGHT_COLOR", "SAMPLES", "STEP"})
    host.NewParameterSlot(tamrixcore::UNIFORM, name);
  motionSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "MOTION_TEXTURE");
  brightSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "BRIGHT_TEXTURE");
  offsetSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_OFFSET");
  motion_ = host.CreateMaterial(kMotionMaterial);
  across_ = host.CreateMaterial(kBlurMaterial);
  down_ = host.CreateMaterial(kBlurMaterial);
  light_ = host.CreateMaterial(kLightMaterial);
  if (!motion_ || !across_ || !down_ || !light_) return std::nullopt;
  const int radiusSlot = host.NewParameterSlot(tamrixcore::UNIFORM, "RADIUS");
  for (gpu::MaterialHandle blur : {across_, down_})
    host.SetParameter(blur, radiusSlot, gpu::UniformValue(kRadius));
  SetOffsets(size);
  quad_ = host.CreateRenderObject();
  a_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  b_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  return kQueue;
}

void Shine::SetOffsets(maths::vector2 size) {
  const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
  Host().SetParameter(across_, offsetSlot_, value::Value(maths::vector2(1.0f / width, 0.0f)));
  Host().SetParameter(down_, offsetSlot_, value::Value(maths::vector2(0.0f, 1.0f / height)));
}

void Shine::Resizeview(maths::vector2 size) {
  if (across_ && down_) SetOffsets(size);
}

void Shine::Draw(gpu::RenderContext& context, gpu::MaterialHandle material, gpu::RenderTargetHandle target) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  context.Draw(quad_, material);
  context.EndRenderPass();
}

void Shine::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle,
                    gpu::RenderTargetHandle output) {
  if (!light_) return;
  EffectHost& host = Host();
  Draw(context, motion_, a_);
  for (int round = 0; round < kBlurRounds; ++round) {
    host.SetParameter(across_, motionSlot_,
                      gpu::UniformValue(host.GetAttachment(a_, tamrixcore::TA_COLOR_0)));
    Draw(context, across_, b_);
    host.SetParameter(down_, motionSlot_, gpu::UniformValue(host.GetAttachment(b_, tamrixcore::TA_COLOR_0)));
    Draw(context, down_, a_);
  }
  host.SetParameter(light_, brightSlot_, gpu::UniformValue(host.GetAttachment(a_, tamrixcore::TA_COLOR_0)));
  Draw(context, light_, output);
}

}  // namespace glimmora::posteffect
