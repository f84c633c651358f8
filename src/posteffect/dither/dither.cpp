/*
 * Draws the scene through a full-screen quad whose material tiles a noise texture at a new random
 * offset each frame. Initialize seeds the generator and creates the slots, material and quad;
 * Process takes over a newly written noise texture, derives the tiling and draws. bound_ holds the
 * texture in use and noiseSize_ its last usable size, so an unusable field value disturbs neither.
 */
#include "posteffect/dither/dither.h"

#include "posteffect/passes.h"

namespace glimmora::posteffect {

std::optional<int> Dither::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kDitherQueue));
  random_.Random(kDitherSeed);
  tamrixcore::TexturePtr noise = host.LoadTexture(kDefaultDitherNoise, TextureLoad::Nearest());
  SetField("noiseTexEntity", noise ? value::Value(noise) : value::Value());

  noiseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_DitheringTex");
  mainSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_MainTex");
  material_ = host.CreateMaterial(kDitherMaterial);
  // Stops before the quad is made and the field is published, as there is nothing to draw with.
  if (!material_) return std::nullopt;
  quad_ = host.CreateRenderObject();
  if (noise) host.SetParameter(material_, noiseSlot_, value::Value(noise));
  bound_ = noise;

  coordsSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "_Dithering_Coords");
  renderSize_ = size;
  noiseSize_ = {64.0f, 64.0f};
  host.RegisterScriptParameter("noiseTexEntity");
  return kDitherQueue;
}

maths::vector2 Dither::NoiseSize(const tamrixcore::TexturePtr& noise) {
  if (noise) {
    const maths::vector2 size = noise->GetSize();
    // Process divides by this size, so a zero one is ignored and the last usable one stands.
    if (size.x > 0 && size.y > 0) noiseSize_ = size;
  }
  return noiseSize_;
}

void Dither::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                     gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  // Both offsets are drawn before the pass begins, x first, so a frame whose pass cannot begin
  // still advances the sequence.
  const auto x = static_cast<float>(random_.Sample());
  const auto y = static_cast<float>(random_.Sample());
  tamrixcore::TexturePtr noise = Field("noiseTexEntity").asHandleOf<tamrixcore::TextureEntity>();
  // A field of another kind, or a texture that is not loaded, leaves the noise in use.
  if (noise && noise != bound_ && noise->isReady()) bound_ = noise;
  const maths::vector2 tile = NoiseSize(bound_);
  // A 1280 x 720 view over 64 x 64 noise gives 20 by 11.25 tiles.
  const maths::vector4 coords(renderSize_.x / tile.x, renderSize_.y / tile.y, x, y);

  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  host.SetParameter(material_, mainSlot_,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  if (bound_) host.SetParameter(material_, noiseSlot_, value::Value(bound_));
  host.SetParameter(material_, coordsSlot_, gpu::UniformValue(coords));
  context.Draw(quad_, material_);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
