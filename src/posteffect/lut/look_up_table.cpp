#include "posteffect/lut/look_up_table.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<int> LookUpTable::Initialize(EffectHost& host, maths::vector2) {
  SetField("Queue", value::Int(kLookUpTableQueue));
  SetField("lutPath", value::Value(std::string(kDefaultLut)));
  loadedPath_ = std::string(kDefaultLut);
  initial_ = host.LoadTexture(kBlankTexture, TextureLoad::Nearest());
  SetField("LutTexEntity", initial_ ? value::Value(initial_) : value::Value());
  tamrixcore::TexturePtr table = host.LoadTexture(loadedPath_, TextureLoad::Nearest());

  alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  material_ = host.CreateMaterial(kLutMaterial);
  if (!material_) return std::nullopt;
  if (!filtered_) {
    device_ = &host.Device();
    filtered_ = device_->CreateMaterialFromFile(kFilteredLutMaterial);  // none: every table is fetched
  }
  quad_ = host.CreateRenderObject();
  table_.Initialize(host, material_, filtered_);
  table_.Bind(table);
  table_.Push();
  host.SetParameter(material_, alphaSlot_, gpu::UniformValue(1.0f));
  host.RegisterScriptParameter("LutTexEntity");
  return kLookUpTableQueue;
}

void LookUpTable::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                          gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  const value::Value path = Field("lutPath");
  if (const std::string* text = path.asString(); text && *text != loadedPath_) {
    table_.Bind(host.LoadTexture(*text, TextureLoad::Nearest()));
    loadedPath_ = *text;  // a path that failed is not tried again every frame
  }
  // Once a caller has written a texture it is the table, whatever paths come later.
  if (auto written = Field("LutTexEntity").asHandleOf<tamrixcore::TextureEntity>();
      written && written != initial_)
    table_.Bind(written);
  table_.Push();
  DrawOnePass(context, host, Drawn(), quad_, diffuseSlot_, scene, output);
}

LookUpTable::~LookUpTable() {
  if (filtered_ && device_) device_->DestroyMaterial(filtered_);
}

gpu::MaterialHandle LookUpTable::Drawn() {
  if (!table_.Filtered()) return material_;
  // Whatever wrote the material's values (the effect, or a caller through its path) draws.
  gpu::IDevice& device = Host().Device();
  for (std::string_view name : {"POST_EFFECT_ALPHA", "ALPHA_FACTOR"})
    if (const std::optional<gpu::UniformValue> value = device.GetParameter(material_, name))
      device.SetParameter(filtered_, name, *value);
  return filtered_;
}

std::optional<int> LookUpTableAlpha::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("strength", value::Num(1.0));
  SetField("alphaFactor", value::Value(maths::vector1{1.0f}));
  factorSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "ALPHA_FACTOR");
  std::optional<int> queue = LookUpTable::Initialize(host, size);
  if (!queue) return std::nullopt;
  host.SetParameter(Material(), AlphaSlot(), gpu::UniformValue(0.0f));
  host.SetParameter(Material(), factorSlot_, gpu::UniformValue(factor_));
  host.RegisterScriptParameter("alphaFactor");
  return queue;
}

void LookUpTableAlpha::Process(gpu::RenderContext& context, gpu::RenderTargetHandle original,
                               gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  factor_ = ScalarOf(Field("alphaFactor")).value_or(factor_);
  strength_ = ScalarOf(Field("strength")).value_or(strength_);
  Host().SetParameter(Material(), factorSlot_, gpu::UniformValue(factor_ * strength_));
  LookUpTable::Process(context, original, scene, output);
}

}  // namespace glimmora::posteffect
