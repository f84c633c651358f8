#include "posteffect/lut/table_effect.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<tamrixcore::TexturePtr> TableEffect::Prepare(EffectHost& host, std::string_view material,
                                                           std::string_view defaultTable,
                                                           const TextureLoad& load) {
  SetField("Queue", value::Int(kLookUpTableQueue));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  material_ = host.CreateMaterial(material);
  if (!material_) return std::nullopt;
  quad_ = host.CreateRenderObject();
  tamrixcore::TexturePtr table = host.LoadTexture(defaultTable, load);
  table_.Initialize(host, material_);
  table_.Bind(table);
  table_.Push();
  return table;
}

void TableEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                          gpu::RenderTargetHandle output) {
  UpdateTable();
  table_.Push();
  UpdateParameters();
  DrawOnePass(context, Host(), material_, quad_, diffuseSlot_, scene, output);
}

}  // namespace glimmora::posteffect
