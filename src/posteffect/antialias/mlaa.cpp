/*
 * Smooths the camera's image in four draws chained through three intermediate targets. Initialize
 * obtains the slots, materials and targets, and Process rebinds the images each frame because one
 * target's output is the next draw's input. A missing material leaves a null handle that the later
 * steps test, so Initialize still answers a queue. Resizeview renews only the texel size.
 */
#include "posteffect/antialias/mlaa.h"

#include <string>

#include "posteffect/passes.h"

namespace glimmora::posteffect {
namespace {

constexpr std::string_view kPrefix = "comm:/documents";

std::string Path(std::string_view suffix) {
  return std::string(kPrefix) + std::string(suffix);
}

}  // namespace

// Gets the slot from the host, then publishes that same number, so lookups through the vocabulary
// and the writes here agree.
int Mlaa::PublishedSlot(EffectHost& host, std::string_view name) {
  const int slot = host.NewParameterSlot(tamrixcore::UNIFORM, name);
  vocabulary_.Publish(name, slot);
  return slot;
}

std::optional<int> Mlaa::Initialize(EffectHost& host, maths::vector2 size) {
  SetField("Queue", value::Int(kQueue));
  pointSlot_ = PublishedSlot(host, "TEXTURE_DIFFUSE_POINT");
  neighbourSlot_ = PublishedSlot(host, "TEXTURE_NEIGHBOR_BLEND");
  areaSlot_ = PublishedSlot(host, "TEXTURE_AREAMAP");
  pixelSlot_ = PublishedSlot(host, "PIXEL_SIZE");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  edges_ = host.CreateMaterial(Path("/material/edgedetection.material"));
  edgesQuad_ = host.CreateRenderObject();
  weights_ = host.CreateMaterial(std::string(kMlaaBlendWeightMaterial));
  weightsQuad_ = host.CreateRenderObject();
  blend_ = host.CreateMaterial(Path("/material/neighborblend.material"));
  blendQuad_ = host.CreateRenderObject();
  // The plain copy is loaded only when the blend material is missing, so at most one of the two
  // handles is set.
  if (!blend_) copy_ = host.CreateMaterial(Path("/material/imageblit.material"));
  // Must follow the material creation and the PIXEL_SIZE slot: null materials are skipped, so an
  // earlier call would set nothing.
  SetPixelSize(size);
  areaMap_ = host.LoadTexture(kMlaaAreaMap, TextureLoad::Nearest());
  if (!areaMap_) areaMap_ = std::make_shared<tamrixcore::TextureEntity>();  // samples transparent black
  // Bound once here, as Process never rebinds the area map.
  if (weights_) host.SetParameter(weights_, areaSlot_, value::Value(areaMap_));
  rt1_ = host.CreateRenderTarget(
      tamrixcore::ST_SWAP_UNIQUE,
      tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size, tamrixcore::TF_LINEAR,
                                        tamrixcore::TF_LINEAR, 0));
  rt2_ = host.CreateRenderTarget(
      tamrixcore::ST_SWAP_UNIQUE,
      tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size, tamrixcore::TF_NEAREST,
                                        tamrixcore::TF_NEAREST, 0));
  rt3_ = host.CreateRenderTarget(
      tamrixcore::ST_SWAP_UNIQUE,
      tamrixcore::TextureRenderMetadata(tamrixcore::ST_SWAP_UNIQUE, size, tamrixcore::TW_CLAMP_TO_EDGE,
                                        tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TF_NEAREST,
                                        tamrixcore::TF_NEAREST, 0));
  return kQueue;
}

void Mlaa::SetPixelSize(maths::vector2 size) {
  // A zero or negative side counts as 1, which avoids dividing by zero: 1280 by 720 gives
  // (0.00078125, 0.00138889), and 0 by 720 gives (1.0, 0.00138889).
  const float width = size.x > 0.0f ? size.x : 1.0f, height = size.y > 0.0f ? size.y : 1.0f;
  const gpu::UniformValue pixel(maths::vector2(1.0f / width, 1.0f / height));
  for (gpu::MaterialHandle material : {edges_, weights_, blend_})
    if (material) Host().SetParameter(material, pixelSlot_, pixel);
}

void Mlaa::Resizeview(maths::vector2 size) {
  SetPixelSize(size);
}

void Mlaa::Pass(gpu::RenderContext& context, gpu::MaterialHandle material, const gpu::RenderObject& quad,
                gpu::RenderTargetHandle target) {
  if (!BeginRenderPass(context, target, tamrixcore::CF_COLOR)) return;
  // Without a material the pass is still begun and ended, only the draw is left out.
  if (material) context.Draw(quad, material);
  context.EndRenderPass();
}

void Mlaa::Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle,
                   gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  const gpu::UniformValue camera(host.GetAttachment(original, tamrixcore::TA_COLOR_0));
  if (edges_) host.SetParameter(edges_, diffuseSlot_, camera);
  Pass(context, edges_, edgesQuad_, rt1_);
  // Same material and input as the draw before; only the target differs, so the weights can sample
  // one result filtered and the other texel by texel.
  Pass(context, edges_, edgesQuad_, rt2_);
  // Must come after both edge draws, whose colour attachments are read here.
  if (weights_) {
    host.SetParameter(weights_, diffuseSlot_,
                      gpu::UniformValue(host.GetAttachment(rt1_, tamrixcore::TA_COLOR_0)));
    host.SetParameter(weights_, pointSlot_,
                      gpu::UniformValue(host.GetAttachment(rt2_, tamrixcore::TA_COLOR_0)));
  }
  Pass(context, weights_, weightsQuad_, rt3_);
  if (!blend_) {
    if (copy_) host.SetParameter(copy_, diffuseSlot_, camera);
    // The copy can borrow the blend's quad because the two never draw in the same frame.
    Pass(context, copy_, blendQuad_, output);
    return;
  }
  host.SetParameter(blend_, diffuseSlot_, camera);
  host.SetParameter(blend_, neighbourSlot_,
                    gpu::UniformValue(host.GetAttachment(rt3_, tamrixcore::TA_COLOR_0)));
  Pass(context, blend_, blendQuad_, output);
}

}  // namespace glimmora::posteffect
