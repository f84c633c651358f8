#pragma once
// The strip look-up tables (docs/formats.md, "Look-up tables": N slices of N x N side by side, N the
// texture's height), each one pass with linear filtering, queue 310.
//
// "lut_user": the table is the published texture field `LutTexEntity` (default
// "comm:documents/texture/lut/uerlut.png"); every frame "_UserLutParams" = (1/width, 1/height,
// height - 1, `contribution`) from the size of the texture in use, `contribution` being a published
// plain number (0.858).
//
// "lut_zelk": the table is `LutTexEntity` (default "comm:documents/texture/lut/pass7-lut.png");
// "Lut_Params" = the published four-component field `LutParams` (0.00391, 0.0625, 15, 1.07177),
// written in Initialize and again in any Process that finds `LutParams` changed, so a stored or an
// edited value reaches the material.
#include <optional>

#include "posteffect/lut/table_effect.h"

namespace glimmora::posteffect {

// What both strip effects share: the table of the published texture field `LutTexEntity`, loaded
// linearly, and one four-component uniform of the table's parameters.
class StripLookUpTable : public TableEffect {
 public:
  using TableEffect::TableEffect;

 protected:
  // Prepares the material and the quad with the default strip, which `LutTexEntity` then holds, and
  // writes the parameters' first value into their uniform.
  bool Prepare(EffectHost& host, std::string_view material, std::string_view defaultStrip,
               std::string_view paramsUniform, maths::vector4 params);
  void WriteParams(maths::vector4 params) {
    Host().SetParameter(Material(), paramsSlot_, gpu::UniformValue(params));
  }

 private:
  void UpdateTable() override;
  int paramsSlot_ = 0;
};

class UserLookUpTable : public StripLookUpTable {
 public:
  using StripLookUpTable::StripLookUpTable;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;

 private:
  void UpdateParameters() override;
  float contribution_ = 0.858f;  // the last value of a kind the effect reads
  maths::vector4 params_{0.00391f, 0.0625f, 15.0f, 0.858f};
};

class ZelkLookUpTable : public StripLookUpTable {
 public:
  using StripLookUpTable::StripLookUpTable;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;

 private:
  void UpdateParameters() override;
  std::optional<maths::vector4> written_;
};

}  // namespace glimmora::posteffect
