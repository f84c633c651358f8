#pragma once
// "lut": grades the picture through a look-up table (the layout of docs/formats.md, "Look-up
// tables"). The table is the image at the field `lutPath` (a text, not published; default
// "comm:documents/texture/posteffect/lut.png"), reloaded when the path changes, until a caller writes
// a texture into the published field `LutTexEntity`: from then on that texture is the table and later
// paths load without showing. `LutTexEntity` starts as a texture of
// "comm:documents/texture/material/blank.jpg" that is never bound. POST_EFFECT_ALPHA 1.0.
//
// "lut_alpha": the same with POST_EFFECT_ALPHA 0.0 and "ALPHA_FACTOR" = `alphaFactor` (published,
// a one-component vector, 1.0) times `strength` (a plain number, 1.0, not published), written every
// frame. Both answer queue 310.
//
// While the table is a square image file, both draw their material's values through a program of
// their own (lut_filtered.material, made on the device and not one of the effect's materials): the
// same grade read through the table seen filtered (table_binding.h), a quarter of the reads.
#include <string>

#include "posteffect/effect.h"
#include "posteffect/lut/table_binding.h"

namespace glimmora::posteffect {

class LookUpTable : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;
  ~LookUpTable() override;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 protected:
  gpu::MaterialHandle Material() const { return material_; }
  int AlphaSlot() const { return alphaSlot_; }

 private:
  // The material to draw: the filtered program with the material's values, while the table allows.
  gpu::MaterialHandle Drawn();

  gpu::MaterialHandle material_;
  gpu::MaterialHandle filtered_;
  gpu::IDevice* device_ = nullptr;  // the filtered program's
  gpu::RenderObject quad_;
  int alphaSlot_ = 0;
  int diffuseSlot_ = 0;
  TableBinding table_;
  std::string loadedPath_;
  tamrixcore::TexturePtr initial_;
};

class LookUpTableAlpha : public LookUpTable {
 public:
  using LookUpTable::LookUpTable;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

 private:
  int factorSlot_ = 0;
  float factor_ = 1.0f, strength_ = 1.0f;  // the last values of a kind the effect reads
};

}  // namespace glimmora::posteffect
