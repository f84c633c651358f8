#include "posteffect/lut/strip_look_up_tables.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {
namespace {
const maths::vector4 kZelkParams{0.00391f, 0.0625f, 15.0f, 1.07177f};
constexpr double kContribution = 0.858;
}  // namespace

bool StripLookUpTable::Prepare(EffectHost& host, std::string_view material, std::string_view defaultStrip,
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

void StripLookUpTable::UpdateTable() {
  Bind(Field("LutTexEntity").asHandleOf<tamrixcore::TextureEntity>());
}

std::optional<int> UserLookUpTable::Initialize(EffectHost& host, maths::vector2) {
  SetField("contribution", value::Num(kContribution));
  if (!Prepare(host, kUserLutMaterial, kDefaultUserStrip, "_UserLutParams", params_)) return std::nullopt;
  host.RegisterScriptParameter("contribution");
  return kLookUpTableQueue;
}

void UserLookUpTable::UpdateParameters() {
  contribution_ = ScalarOf(Field("contribution")).value_or(contribution_);
  if (const tamrixcore::TexturePtr& table = Table()) {
    const maths::vector2 size = table->GetSize();
    if (size.x >= 1.0f && size.y >= 1.0f)  // a table without pixels keeps the last layout
      params_ = maths::vector4(1.0f / size.x, 1.0f / size.y, size.y - 1.0f, 0.0f);
  }
  params_.w = contribution_;
  WriteParams(params_);
}

std::optional<int> ZelkLookUpTable::Initialize(EffectHost& host, maths::vector2) {
  SetField("LutParams", value::Value(kZelkParams));
  if (!Prepare(host, kZelkLutMaterial, kDefaultZelkStrip, "Lut_Params", kZelkParams)) return std::nullopt;
  written_ = kZelkParams;
  host.RegisterScriptParameter("LutParams");
  return kLookUpTableQueue;
}

void ZelkLookUpTable::UpdateParameters() {
  std::optional<maths::vector4> params = Vector4Of(Field("LutParams"));
  if (!params || params == written_) return;
  WriteParams(*params);
  written_ = params;
}

}  // namespace glimmora::posteffect
