#include "posteffect/registered_effects.h"

#include <string>

#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/lut/table_binding.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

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
class LookUpTable : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;

  ~LookUpTable() override {
    if (filtered_ && device_) device_->DestroyMaterial(filtered_);
  }

  std::optional<int> Initialize(EffectHost& host, maths::vector2) override {
    SetField("Queue", value::Int(kLookUpTableQueue));
    SetField("lutPath", value::Value(std::string(kDefaultLut)));
    loadedPath_ = std::string(kDefaultLut);
    initial_ = host.LoadTexture(kBlankTexture, TextureLoad::Nearest());
    SetField("LutTexEntity", initial_ ? value::Value(initial_) : value::Value());
    tamrixcore::TexturePtr table = host.LoadTexture(loadedPath_, TextureLoad::Nearest());

    alphaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "POST_EFFECT_ALPHA");
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    material_ = host.CreateMaterial(kLutMaterial);
    if (!material_) return std::nullopt;
    if (!filtered_) {
      device_ = &host.Device();
      filtered_ = device_->CreateMaterialFromFile(kFilteredLutMaterial);  // none: every table is fetched
    }
    quad_ = host.CreateRenderObject();
    table_.Initialize(host, material_, filtered_);
    table_.Bind(table);
    table_.Push();
    host.SetParameter(material_, alphaSlot_, gpu::UniformValue(1.0f));
    host.RegisterScriptParameter("LutTexEntity");
    return kLookUpTableQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    EffectHost& host = Host();
    const value::Value path = Field("lutPath");
    if (const std::string* text = path.asString(); text && *text != loadedPath_) {
      table_.Bind(host.LoadTexture(*text, TextureLoad::Nearest()));
      loadedPath_ = *text;  // a path that failed is not tried again every frame
    }
    // Once a caller has written a texture it is the table, whatever paths come later.
    if (auto written = Field("LutTexEntity").asHandleOf<tamrixcore::TextureEntity>();
        written && written != initial_)
      table_.Bind(written);
    table_.Push();
    DrawOnePass(context, host, Drawn(), quad_, diffuseSlot_, scene, output);
  }

 protected:
  gpu::MaterialHandle Material() const { return material_; }
  int AlphaSlot() const { return alphaSlot_; }

 private:
  // The material to draw: the filtered program with the material's values, while the table allows.
  gpu::MaterialHandle Drawn() {
    if (!table_.Filtered()) return material_;
    // Whatever wrote the material's values (the effect, or a caller through its path) draws.
    gpu::IDevice& device = Host().Device();
    for (std::string_view name : {"POST_EFFECT_ALPHA", "ALPHA_FACTOR"})
      if (const std::optional<gpu::UniformValue> value = device.GetParameter(material_, name))
        device.SetParameter(filtered_, name, *value);
    return filtered_;
  }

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

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("strength", value::Num(1.0));
    SetField("alphaFactor", value::Value(maths::vector1{1.0f}));
    factorSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "ALPHA_FACTOR");
    std::optional<int> queue = LookUpTable::Initialize(host, size);
    if (!queue) return std::nullopt;
    host.SetParameter(Material(), AlphaSlot(), gpu::UniformValue(0.0f));
    host.SetParameter(Material(), factorSlot_, gpu::UniformValue(factor_));
    host.RegisterScriptParameter("alphaFactor");
    return queue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    factor_ = ScalarOf(Field("alphaFactor")).value_or(factor_);
    strength_ = ScalarOf(Field("strength")).value_or(strength_);
    Host().SetParameter(Material(), factorSlot_, gpu::UniformValue(factor_ * strength_));
    LookUpTable::Process(context, original, scene, output);
  }

 private:
  int factorSlot_ = 0;
  float factor_ = 1.0f, strength_ = 1.0f;  // the last values of a kind the effect reads
};

}  // namespace

void AddLookUpTable(EffectRegistrar& effects) {
  effects.AddWithAlpha<LookUpTable, LookUpTableAlpha>("lut");
}

}  // namespace glimmora::posteffect
