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
  lut_ = host.CreateMaterial(kLutMaterial);
  blend_ = host.CreateMaterial(kSkinBrightBlendMaterial);
  if (!lut_ || !blend_) return std::nullopt;
  lutQuad_ = host.CreateRenderObject();
  blendQuad_ = host.CreateRenderObject();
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
  Host().SetParameter(lut_, tableSlot_, value::Value(table_));
}

void SkinBright::SendIntensity() {
  const float intensity = Kept(Field("intensity"), intensity_, ScalarOf);
  if (sentIntensity_ == intensity) return;
  sentIntensity_ = intensity;
  Host().SetParameter(blend_, intensitySlot_, gpu::UniformValue(intensity));
}

void SkinBright::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                         gpu::RenderTargetHandle output) {
  if (!blend_) return;
  EffectHost& host = Host();
  if (const std::string* path = Field("lutPath").asString(); path && *path != lastLutPath_) LoadTable(*path);
  SendIntensity();
  DrawOnePass(context, host, lut_, lutQuad_, diffuseSlot_, scene, mapped_);
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  host.SetParameter(blend_, mappedSlot_,
                    gpu::UniformValue(host.GetAttachment(mapped_, tamrixcore::TA_COLOR_0)));
  host.SetParameter(blend_, diffuseSlot_,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  context.Draw(blendQuad_, blend_);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
