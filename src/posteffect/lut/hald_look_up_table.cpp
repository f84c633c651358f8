#include "posteffect/lut/hald_look_up_table.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<int> HaldLookUpTable::Initialize(EffectHost& host, maths::vector2) {
  SetField("Queue", value::Int(kLookUpTableQueue));
  SetField("lutPath", value::Value(std::string(kDefaultHaldLut)));
  loadedPath_ = std::string(kDefaultHaldLut);
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  material_ = host.CreateMaterial(kHaldLutMaterial);
  if (!material_) return std::nullopt;
  quad_ = host.CreateRenderObject();
  table_.Initialize(host, material_);
  table_.Bind(host.LoadTexture(loadedPath_, TextureLoad::Nearest()));
  table_.Push();
  host.RegisterScriptParameter("lutPath");
  return kLookUpTableQueue;
}

void HaldLookUpTable::Process(gpu::RenderContext& context, gpu::RenderTargetHandle,
                              gpu::RenderTargetHandle scene, gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  const value::Value path = Field("lutPath");
  if (const std::string* text = path.asString(); text && *text != loadedPath_) {
    table_.Bind(host.LoadTexture(*text, TextureLoad::Nearest()));
    loadedPath_ = *text;
  }
  table_.Push();
  DrawOnePass(context, host, material_, quad_, diffuseSlot_, scene, output);
}

}  // namespace glimmora::posteffect
