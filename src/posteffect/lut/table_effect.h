#pragma once
// What the look-up-table effects with one pass share: the material, the full-screen quad and the table
// bound to the material, drawn from Scene (TEXTURE_DIFFUSE) into Output, queue 310 kept in `Queue`.
#include <optional>
#include <string_view>

#include "posteffect/effect.h"
#include "posteffect/lut/table_binding.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

class TableEffect : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 protected:
  // Creates the material and the quad, loads the default table and binds it; answers the table
  // loaded (null when it did not load: the host logs it), nothing when the material was not made.
  std::optional<tamrixcore::TexturePtr> Prepare(EffectHost& host, std::string_view material,
                                                std::string_view defaultTable, const TextureLoad& load);
  // Binds the table the effect's field names this frame (before it is pushed).
  virtual void UpdateTable() = 0;
  // The effect's own uniforms, before the draw.
  virtual void UpdateParameters() {}
  gpu::MaterialHandle Material() const { return pass_.material; }
  // Makes the texture the table in use (TableBinding::Bind).
  bool Bind(const tamrixcore::TexturePtr& table) { return table_.Bind(table); }
  const tamrixcore::TexturePtr& Table() const { return table_.Bound(); }

 private:
  QuadPass pass_;
  int diffuseSlot_ = 0;
  TableBinding table_;
};

}  // namespace glimmora::posteffect
