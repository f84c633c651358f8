#include "posteffect/lut/hald_look_up_table.h"

#include "posteffect/asset_paths.h"

namespace glimmora::posteffect {

std::optional<int> HaldLookUpTable::Initialize(EffectHost& host, maths::vector2) {
  loadedPath_ = std::string(kDefaultHaldLut);
  if (!Prepare(host, kHaldLutMaterial, loadedPath_, TextureLoad::Nearest())) return std::nullopt;
  SetField("lutPath", value::Value(loadedPath_));
  host.RegisterScriptParameter("lutPath");
  return kLookUpTableQueue;
}

void HaldLookUpTable::UpdateTable() {
  const value::Value path = Field("lutPath");
  if (const std::string* text = path.asString(); text && *text != loadedPath_) {
    Bind(Host().LoadTexture(*text, TextureLoad::Nearest()));
    loadedPath_ = *text;
  }
}

}  // namespace glimmora::posteffect
