#include "posteffect/registered_effects.h"

#include <string>

#include "posteffect/asset_paths.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/lut/table_effect.h"

namespace glimmora::posteffect {
namespace {

// "hald_lut": grades the picture through a Hald look-up image (docs/formats.md, "Look-up tables")
// named by the published text field `lutPath` (default "comm:documents/texture/posteffect/lutpv.png"),
// loaded again only when the path changes. Queue 310.
class HaldLookUpTable : public TableEffect {
 public:
  using TableEffect::TableEffect;

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    loadedPath_ = std::string(kDefaultHaldLut);
    if (!Prepare(host, kHaldLutMaterial, loadedPath_, TextureLoad::Nearest())) return std::nullopt;
    SetField("lutPath", value::Value(loadedPath_));
    host.RegisterScriptParameter("lutPath");
    return kLookUpTableQueue;
  }

 private:
  void UpdateTable() override {
    const value::Value path = Field("lutPath");
    if (const std::string* text = path.asString(); text && *text != loadedPath_) {
      Bind(Host().LoadTexture(*text, TextureLoad::Nearest()));
      loadedPath_ = *text;
    }
  }

  std::string loadedPath_;
};

}  // namespace

void AddHaldLookUpTable(EffectRegistrar& effects) {
  effects.Add<HaldLookUpTable>("hald_lut");
}

}  // namespace glimmora::posteffect
