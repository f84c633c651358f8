/*
 * Draws a scaled picture into a target of its own, then blends that target with the scene into the
 * output. Fields are read again on every Process, but a picture is bound only when its object
 * changes and a configuration applied only when its text does. Resizeview remakes the target and
 * forces the configuration through again, since the scale depends on the view size.
 */
#include "posteffect/composite/clipart.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/corelib/log.h"
#include "platform/gpu/mesh_data.h"
#include "posteffect/asset_paths.h"
#include "posteffect/composite/size_rules.h"
#include "posteffect/passes.h"

namespace glimmora::posteffect {

maths::vector2 Clipart::ScaleOf(std::string_view transform, maths::vector2 picture, maths::vector2 view) {
  // A 200 x 100 picture in a 1000 x 500 view gives (0.2, 0.2).
  if (transform == "pixel") return {picture.x / view.x, picture.y / view.y};
  maths::vector2 sized;
  if (transform == "fill")
    sized = FillIn(picture.x, picture.y, view.x, view.y);
  else if (transform == "fit")
    sized = FitIn(picture.x, picture.y, view.x, view.y);
  else
    return {1, 1};
  return {sized.x / view.x, sized.y / view.y};
}

std::optional<int> Clipart::Initialize(EffectHost& host, maths::vector2 size) {
  size_ = size;
  SetField("order", value::Int(kCompositeQueue));
  transformSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "CLIPART_TRANSFORM");
  host.NewParameterSlot(tamrixcore::UNIFORM, "CLIPART_BLEND");
  clipartSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_CLIPART");
  diffuseSlot_ = host.NewParameterSlot(tamrixcore::UNIFORM, "TEXTURE_DIFFUSE");
  // Pictures are stored top-down: the quad that samples them upright is the unflipped one.
  transformQuad_ = host.CreateRenderObject(gpu::QuadMesh(false));
  transform_ = host.CreateMaterial(kClipartTransformMaterial);
  blendQuad_ = host.CreateRenderObject();
  blend_ = host.CreateMaterial(kClipartBlendAlphaMaterial);
  if (!transform_ || !blend_ || !transformQuad_) return std::nullopt;
  // The target, slots and materials come before the first update, which already writes the picture
  // and the matrix into transform_.
  MakeTarget();
  InitializeParameters();
  UpdateParameters();
  return kCompositeQueue;
}

void Clipart::MakeTarget() {
  target_ = Host().CreateRenderTarget(tamrixcore::ST_SWAP_UNIQUE, size_);
  // Resizeview makes a new target at the new size itself, so the target's own resizeview flag is
  // turned off.
  if (target_) Host().SetResizeviewFlag(target_, false);
}

void Clipart::InitializeParameters() {
  tamrixcore::TexturePtr empty = Host().CreateEmptyTexture({4, 4});
  SetField("clipartTexture", empty ? value::Value(empty) : value::Value());
  SetField("clipartConfig", value::Value(std::string(kDefaultClipartConfig)));
  // Dropping both memories makes the next UpdateParameters bind the picture and apply the text
  // even if they match what was used before.
  pushed_.reset();
  config_.Forget();
}

void Clipart::Resizeview(maths::vector2 size) {
  size_ = size;
  MakeTarget();
  // The text is usually unchanged here, yet its scale is stale: a 200-pixel width under "pixel" is
  // 0.2 of a 1000-pixel view but 0.1 of a 2000-pixel one.
  config_.Forget();
  UpdateParameters();
}

void Clipart::UpdateParameters() {
  // The comparison is by object, not by content, and a null picture leaves the earlier binding in
  // place.
  if (tamrixcore::TexturePtr picture = picture_.Read(Host(), Field("clipartTexture"));
      picture && picture != pushed_) {
    Host().SetParameter(transform_, diffuseSlot_, value::Value(picture));
    pushed_ = picture;
  }
  if (value::TablePtr config = config_.Changed(Field("clipartConfig"), "clipart")) ApplyConfig(*config);
}

void Clipart::ApplyConfig(const value::Table& config) {
  const value::Value size = config.rawget("size");
  const std::optional<double> width = ListNumber(size, 1), height = ListNumber(size, 2);
  // Writing the test as !(x > 0) also rejects NaN. Returning before anything is assigned keeps the
  // previous material and matrix.
  if (!width || !height || !(*width > 0) || !(*height > 0) || !std::isfinite(*width) ||
      !std::isfinite(*height)) {
    corelib::LogError(
        "clipart: the configuration has no \"size\" of two positive numbers; the previous one stays");
    return;
  }
  // If creation fails, the current blend material stays in use.
  if (gpu::MaterialHandle fresh = Host().CreateMaterial(kClipartBlendAlphaMaterial)) blend_ = fresh;
  const std::string* transform = config.rawget("transform").asString();
  // A missing or non-text "transform" acts as "match", which gives a scale of (1, 1).
  const maths::vector2 scale = ScaleOf(transform ? *transform : std::string_view("match"),
                                       {static_cast<float>(*width), static_cast<float>(*height)}, size_);
  const maths::Matrix44 matrix = glm::scale(maths::Matrix44(1.0f), glm::vec3(scale.x, scale.y, 1.0f));
  Host().SetParameter(transform_, transformSlot_, gpu::UniformValue(matrix));
}

void Clipart::Process(gpu::RenderContext& context, gpu::RenderTargetHandle, gpu::RenderTargetHandle scene,
                      gpu::RenderTargetHandle output) {
  EffectHost& host = Host();
  UpdateParameters();
  // Clearing to zero alpha leaves the area around a smaller picture transparent.
  if (BeginRenderPass(context, target_, tamrixcore::CF_COLOR, {0, 0, 0, 0})) {
    context.Draw(transformQuad_, transform_);
    context.EndRenderPass();
  }
  if (!BeginRenderPass(context, output, tamrixcore::CF_COLOR)) return;
  // Both inputs are bound on every frame, because ApplyConfig may have replaced blend_ and
  // MakeTarget may have replaced target_ since the last one.
  host.SetParameter(blend_, diffuseSlot_,
                    gpu::UniformValue(host.GetAttachment(scene, tamrixcore::TA_COLOR_0)));
  host.SetParameter(blend_, clipartSlot_,
                    gpu::UniformValue(host.GetAttachment(target_, tamrixcore::TA_COLOR_0)));
  context.Draw(blendQuad_, blend_);
  context.EndRenderPass();
}

}  // namespace glimmora::posteffect
