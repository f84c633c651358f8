#include "posteffect/stylise/skin_bright.h"

#include "posteffect/asset_paths.h"
#include "posteffect/passes.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

std::optional<int> SkinBright::Initialize(EffectHost& host, maths::vector2 size) {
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

void SkinBright::LoadTable(const std::string& path) {
  lastLutPath_ = path;
  ++loads_;
  tamrixcore::TexturePtr table = Host().LoadTexture(path, TextureLoad::Nearest());
  if (!table) return;  // logged by the host; the table bound before stays
  table_ = std::move(table);
  Host().SetParameter(lut_.material, tableSlot_, value::Value(table_));
}

void SkinBright::SendIntensity() {
  const float intensity = Kept(Field("intensity"), intensity_, ScalarOf);
  if (sentIntensity_ == intensity) return;
  sentIntensity_ = intensity;
  Host().SetParameter(blend_.material, intensitySlot_, gpu::UniformValue(intensity));
}

void SkinBright::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  if (!blend_.material) return;
  EffectHost& host = Host();
  if (const std::string* path = Field("lutPath").asString(); path && *path != lastLutPath_) LoadTable(*path);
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

}  // namespace glimmora::posteffect
