/*
 * Runs the frame shared by effects that draw one pass through a look-up table. Prepare sets up the
 * pass and a first table; Process then lets the derived effect change table and uniforms before
 * drawing.
 */
#include "posteffect/lut/table_effect.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<tamrixcore::TexturePtr> TableEffect::Prepare(EffectHost& host, std::string_view material,
                                                           std::string_view defaultTable,
                                                           const TextureLoad& load) {
  SetField("Queue", value::Int(kLookUpTableQueue));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  if (!pass_.Make(host, material)) return std::nullopt;
  tamrixcore::TexturePtr table = host.LoadTexture(defaultTable, load);
  table_.Initialize(host, pass_.material);
  // A null table is refused here and Push then writes nothing, yet preparation still succeeds.
  table_.Bind(table);
  table_.Push();
  return table;
}

void TableEffect::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                          gpu::RenderTargetHandle output) {
  UpdateTable();
  table_.Push();
  UpdateParameters();
  DrawOnePass(context, Host(), pass_, diffuseSlot_, scene, output);
}

}  // namespace glimmora::posteffect
