#include "posteffect/antialias/mlaa.h"

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr const char* kEdgeMaterial = "comm:/documents/material/edgedetection.material";
constexpr const char* kGammaMaterial = "comm:/documents/material/simplegamma.material";
constexpr const char* kBlendMaterial = "comm:/documents/material/neighborblend.material";

}  // namespace

std::optional<int> Mlaa::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  pointSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE_POINT");
  neighbourSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_NEIGHBOR_BLEND");
  areaSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_AREAMAP");
  pixelSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "PIXEL_SIZE");
  edges_ = host.CreateMaterial(kEdgeMaterial);
  gamma_ = host.CreateMaterial(kGammaMaterial);
  weights_ = host.CreateMaterial(std::string(kMlaaBlendWeightMaterial));
  blend_ = host.CreateMaterial(kBlendMaterial);
  if (!edges_ || !weights_ || !blend_) return std::nullopt;
  areaMap_ = host.LoadTexture(kMlaaAreaMap);
  if (areaMap_) host.SetParameter(weights_, areaSlot_, value::Value(areaMap_));
  quad_ = host.CreateRenderObject();
  a_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_A, size);
  b_ = host.CreateRenderTarget(tamrixcore::ST_SWAP_B, size);
  SetPixelSize(size);
  return kQueue;
}

void Mlaa::SetPixelSize(maths::vector2 size) {
  const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
  const gpu::UniformValue pixel(maths::vector2(1.0f / width, 1.0f / height));
  for (gpu::MaterialHandle material : {edges_, weights_, blend_})
    Host().SetParameter(material, pixelSlot_, pixel);
}

void Mlaa::Resizeview(maths::vector2 size) {
  if (blend_) SetPixelSize(size);
}

void Mlaa::Pass(gpu::RenderContext& context, gpu::MaterialHandle material, gpu::RenderTargetHandle target) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  context.Draw(quad_, material);
  context.EndRenderPass();
}

void Mlaa::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                   gpu::RenderTargetHandle output) {
  if (!blend_) return;
  EffectHost& host = Host();
  const gpu::UniformValue picture(host.GetAttachment(scene, tamrixcore::TA_COLOR_0));
  host.SetParameter(edges_, diffuseSlot_, picture);
  Pass(context, edges_, a_);
  host.SetParameter(weights_, diffuseSlot_,
                    gpu::UniformValue(host.GetAttachment(a_, tamrixcore::TA_COLOR_0)));
  Pass(context, weights_, b_);
  host.SetParameter(blend_, pointSlot_, picture);
  host.SetParameter(blend_, neighbourSlot_,
                    gpu::UniformValue(host.GetAttachment(b_, tamrixcore::TA_COLOR_0)));
  Pass(context, blend_, output);
}

}  // namespace glimmora::posteffect
