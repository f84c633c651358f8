#include "posteffect/registered_effects.h"

#include <optional>

#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/lut/table_effect.h"

namespace glimmora::posteffect {
namespace {

const maths::vector4 kZelkParams{0.00391f, 0.0625f, 15.0f, 1.07177f};
constexpr double kContribution = 0.858;

// The strip look-up tables (docs/formats.md, "Look-up tables": N slices of N x N side by side, N the
// texture's height), each one pass with linear filtering, queue 310.
//
// What both share: the table of the published texture field `LutTexEntity`, loaded linearly, and one
// four-component uniform of the table's parameters.
class StripLookUpTable : public TableEffect {
 public:
  using TableEffect::TableEffect;

 protected:
  // Prepares the material and the quad with the default strip, which `LutTexEntity` then holds, and
  // writes the parameters' first value into their uniform.
  bool Prepare(EffectHost& host, std::string_view material, std::string_view defaultStrip,
               std::string_view paramsUniform, maths::vector4 params) {
    paramsSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, paramsUniform);
    const std::optional<tamrixcore::TexturePtr> strip =
        TableEffect::Prepare(host, material, defaultStrip, TextureLoad::Linear());
    if (!strip) return false;
    SetField("LutTexEntity", *strip ? value::Value(*strip) : value::Value());
    WriteParams(params);
    host.RegisterScriptParameter("LutTexEntity");
    return true;
  }

  void WriteParams(maths::vector4 params) {
    Host().SetParameter(Material(), paramsSlot_, gpu::UniformValue(params));
  }

 private:
  void UpdateTable() override { Bind(Field("LutTexEntity").asHandleOf<tamrixcore::TextureEntity>()); }

  int paramsSlot_ = 0;
};

// "lut_user": the table is the published texture field `LutTexEntity` (default
// "comm:documents/texture/lut/uerlut.png"); every frame "_UserLutParams" = (1/width, 1/height,
// height - 1, `contribution`) from the size of the texture in use, `contribution` being a published
// plain number (0.858).
class UserLookUpTable : public StripLookUpTable {
 public:
  using StripLookUpTable::StripLookUpTable;

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    SetField("contribution", value::Num(kContribution));
    if (!Prepare(host, kUserLutMaterial, kDefaultUserStrip, "_UserLutParams", params_)) return std::nullopt;
    host.RegisterScriptParameter("contribution");
    return kLookUpTableQueue;
  }

 private:
  void UpdateParameters() override {
    contribution_ = ScalarOf(Field("contribution")).value_or(contribution_);
    if (const tamrixcore::TexturePtr& table = Table()) {
      const maths::vector2 size = table->GetSize();
      if (size.x >= 1.0f && size.y >= 1.0f)  // a table without pixels keeps the last layout
        params_ = maths::vector4(1.0f / size.x, 1.0f / size.y, size.y - 1.0f, 0.0f);
    }
    params_.w = contribution_;
    WriteParams(params_);
  }

  float contribution_ = 0.858f;  // the last value of a kind the effect reads
  maths::vector4 params_{0.00391f, 0.0625f, 15.0f, 0.858f};
};

// "lut_zelk": the table is `LutTexEntity` (default "comm:documents/texture/lut/pass7-lut.png");
// "Lut_Params" = the published four-component field `LutParams` (0.00391, 0.0625, 15, 1.07177),
// written in Initialize and again in any Process that finds `LutParams` changed, so a stored or an
// edited value reaches the material.
class ZelkLookUpTable : public StripLookUpTable {
 public:
  using StripLookUpTable::StripLookUpTable;

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    SetField("LutParams", value::Value(kZelkParams));
    if (!Prepare(host, kZelkLutMaterial, kDefaultZelkStrip, "Lut_Params", kZelkParams)) return std::nullopt;
    written_ = kZelkParams;
    host.RegisterScriptParameter("LutParams");
    return kLookUpTableQueue;
  }

 private:
  void UpdateParameters() override {
    std::optional<maths::vector4> params = Vector4Of(Field("LutParams"));
    if (!params || params == written_) return;
    WriteParams(*params);
    written_ = params;
  }

  std::optional<maths::vector4> written_;
};

}  // namespace

void AddStripLookUpTables(EffectRegistrar& effects) {
  effects.Add<UserLookUpTable>("lut_user");
  effects.Add<ZelkLookUpTable>("lut_zelk");
}

}  // namespace glimmora::posteffect
