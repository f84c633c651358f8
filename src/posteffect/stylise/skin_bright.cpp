#include "posteffect/registered_effects.h"

#include <optional>
#include <string>

#include "posteffect/asset_paths.h"
#include "posteffect/effect.h"
#include "posteffect/effect_catalogue.h"
#include "posteffect/passes.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {
namespace {

// "skinbright" (queue 150, field `Queue`): the picture mapped through a look-up table
// (lut.material, the square layout of docs/formats.md) into a scratch target (ST_SWAP_A, the view
// size), then the mapped image mixed into the picture by `intensity` (skinbrightblend.material).
// Fields, written by name and published by none: `intensity` (a number, 1.0) and `lutPath`
// ("docs:beauty/lut.png", a gentle brightening). A `lutPath` that differs from the path loaded last
// is loaded at the next frame (synchronously, clamped to the edge, nearest filtering); a table that
// cannot be loaded is logged and the previous one stays bound, and its path is remembered, so the
// file is not tried again until the path changes. A new `intensity` reaches the blend at the next
// frame.
class SkinBright final : public Effect {
 public:
  static constexpr int kQueue = 150;

  explicit SkinBright(const EffectServices& services) : Effect(services) {}

  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override {
    SetField("Queue", value::Int(kQueue));
    SetField("intensity", value::Num(intensity_));
    SetField("lutPath", value::Value(std::string(kSkinBrightTable)));
    diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
    tableSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "LOOKUPTABLE");
    mappedSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_BRIGHTLUT");
    intensitySlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "UNIFORM_INTENSITY");
    const bool lutMade = lut_.Make(host, kLutMaterial);
    if (!blend_.Make(host, kSkinBrightBlendMaterial) || !lutMade) return std::nullopt;
    mapped_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
    if (const std::string* path = Field("lutPath").asString()) LoadTable(*path);
    SendIntensity();
    return kQueue;
  }

  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override {
    if (!blend_.material) return;
    EffectHost& host = Host();
    if (const std::string* path = Field("lutPath").asString(); path && *path != lastLutPath_)
      LoadTable(*path);
    SendIntensity();
    DrawOnePass(context, host, lut_, diffuseSlot_, scene, mapped_);
    if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
    host.SetParameter(blend_.material, mappedSlot_,
                      gpu::UniformValue(host.GetAttachment(mapped_, tamrixcore::TA_COLOR_0)));
    host.SetParameter(blend_.material, diffuseSlot_,
                      gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
    context.Draw(blend_.quad, blend_.material);
    context.EndRenderPass();
  }

  // The path of the table loaded last (whether it loaded or not), and how many loads were tried.
  const std::string& LastLutPath() const { return lastLutPath_; }
  int TableLoads() const { return loads_; }

 private:
  void LoadTable(const std::string& path) {
    lastLutPath_ = path;
    ++loads_;
    tamrixcore::TexturePtr table = Host().LoadTexture(path, TextureLoad::Nearest());
    if (!table) return;  // logged by the host; the table bound before stays
    table_ = std::move(table);
    Host().SetParameter(lut_.material, tableSlot_, value::Value(table_));
  }

  void SendIntensity() {
    const float intensity = Kept(Field("intensity"), intensity_, ScalarOf);
    if (sentIntensity_ == intensity) return;
    sentIntensity_ = intensity;
    Host().SetParameter(blend_.material, intensitySlot_, gpu::UniformValue(intensity));
  }

  QuadPass lut_, blend_;
  gpu::RenderTargetHandle mapped_;
  tamrixcore::TexturePtr table_;
  std::string lastLutPath_;
  std::optional<float> sentIntensity_;
  float intensity_ = 1.0f;
  int loads_ = 0;
  int diffuseSlot_ = 0, tableSlot_ = 0, mappedSlot_ = 0, intensitySlot_ = 0;
};

}  // namespace

void AddSkinBright(EffectRegistrar& effects) {
  effects.Add<SkinBright>("skinbright");
}

}  // namespace glimmora::posteffect
