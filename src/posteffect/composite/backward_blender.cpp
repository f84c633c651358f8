#include "posteffect/composite/backward_blender.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

std::string_view BlendMaterialOf(const value::Value& blend) {
  const std::string* name = blend.asString();
  return name && *name == "screen" ? kClipartBlendScreenMaterial : kClipartBlendAlphaMaterial;
}

}  // namespace

std::optional<int> BackwardBlender::Initialize(EffectHost& host, maths::vector2) {
  SetField("order", value::Int(kCompositeQueue));
  clipartSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_CLIPART");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  if (!identity_.Make(host, kIdentityMaterial)) return std::nullopt;
  InitializeParameters();
  UpdateParameters();
  if (!blend_) return std::nullopt;
  return kCompositeQueue;
}

void BackwardBlender::InitializeParameters() {
  SetField("blenderConfig", value::Value(std::string(kDefaultBlenderConfig)));
  config_.Forget();
  writeBack_ = false;
  SetField("writeBack", value::Bool(false));
}

void BackwardBlender::UpdateParameters() {
  value::TablePtr config = config_.Changed(Field("blenderConfig"), "backward_blender");
  if (!config) return;
  if (gpu::MaterialHandle material = Host().CreateMaterial(BlendMaterialOf(config->rawget("blend")))) {
    blend_ = material;
    blendQuad_ = Host().CreateRenderObject();
  }
  const value::Value writeBackValue = config->rawget("writeBack");  // held: the pointer reads into it
  const bool* writeBack = writeBackValue.as<bool>();
  writeBack_ = writeBack && *writeBack;
  SetField("writeBack", value::Bool(writeBack_));
}

void BackwardBlender::Process(gpu::RenderContext& context, gpu::RenderTargetHandle original,
                              gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  UpdateParameters();
  host.SetParameter(blend_, diffuseSlot_,
                    gpu::UniformValue(host.GetAttachment(original, tamrixcore::TA_COLOR_0)));
  host.SetParameter(blend_, clipartSlot_,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  context.Draw(blendQuad_, blend_);
  context.EndRenderPass();
  if (writeBack_) DrawOnePass(context, host, identity_, diffuseSlot_, output, original);
}

}  // namespace glimmora::posteffect
