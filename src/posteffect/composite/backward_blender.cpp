#include "posteffect/registered_effects.h"

#include "posteffect/asset_paths.h"
#include "posteffect/composite/json_config.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

std::string_view BlendMaterialOf(const value::Value& blend) {
  const std::string* name = blend.asString();
  return name && *name == "screen" ? kClipartBlendScreenMaterial : kClipartBlendAlphaMaterial;
}

// "backward_blender" (queue 100, kept in the field `order`): lays the image made so far (Scene) over
// the unprocessed image (Original) into Output, by its alpha ("normal") or as a screen ("screen"),
// and with "writeBack" copies the result back into Original.
//
// `blenderConfig` (a JSON text, written by name; default {"writeBack":false,"blend":"normal"}) is
// applied when its text changes: "blend" picks the material (any text but "screen" is "normal"),
// "writeBack" (absent: false) sets the field `writeBack`. A text that is not a JSON object is logged
// and the previous configuration stays.
class BackwardBlender : public Effect {
 public:
  using Effect::Effect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    SetField("order", value::Int(kCompositeQueue));
    clipartSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_CLIPART");
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    if (!identity_.Make(host, kIdentityMaterial)) return std::nullopt;
    InitializeParameters();
    UpdateParameters();
    if (!blend_) return std::nullopt;
    return kCompositeQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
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

  gpu::EffectAccess Access() const override {
    return {.reads_original = true, .writes_original = writeBack_, .reads_output = writeBack_};
  }

 private:
  void InitializeParameters() {
    SetField("blenderConfig", value::Value(std::string(kDefaultBlenderConfig)));
    config_.Forget();
    writeBack_ = false;
    SetField("writeBack", value::Bool(false));
  }

  void UpdateParameters() {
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

  gpu::MaterialHandle blend_;
  gpu::RenderObject blendQuad_;
  QuadPass identity_;
  int diffuseSlot_ = 0, clipartSlot_ = 0;
  bool writeBack_ = false;
  JsonConfig config_;
};

}  // namespace

void AddBackwardBlender(EffectRegistrar& effects) {
  effects.Add<BackwardBlender>("backward_blender");
}

}  // namespace glimmora::posteffect
