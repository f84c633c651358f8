#pragma once
// "clipart" (queue 100, kept in the field `order`): places the picture `clipartTexture` (written by
// name; default an empty 4 x 4 texture) over the image. The picture is drawn on the full-screen quad,
// scaled about the centre by CLIPART_TRANSFORM, into a target of the effect's own at the view size
// (cleared to transparent black), which is then laid over Scene into Output by its alpha.
//
// `clipartConfig` (a JSON text, written by name; default {"size":[4,4],"transform":"match",
// "blend":"alpha"}) is applied when its text changes, at Initialize and again after every
// Resizeview: "size" is the picture's width and height in pixels as the caller gives them;
// "transform" is "match" (the whole view), "pixel" (its own pixels), "fill" (covering the view,
// aspect kept) or "fit" (inside the view, aspect kept), any other text acting as "match"; "blend" is
// read by nobody (the blend is always by alpha). Each application makes a new blend material. A text
// that is not a JSON object, or one without a "size" of two positive numbers, is logged and the previous
// configuration stays. A new picture object is bound once; the field may also hold the path of an
// image (as a package stores it), loaded with linear filtering once per new path.
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/composite/json_config.h"
#include "posteffect/effect.h"
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {

class Clipart : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // The scale CLIPART_TRANSFORM applies for a transform name, a picture and a view size.
  static maths::vector2 ScaleOf(std::string_view transform, maths::vector2 picture, maths::vector2 view);

 private:
  void InitializeParameters();
  void UpdateParameters();
  void ApplyConfig(const value::Table& config);
  void MakeTarget();

  maths::vector2 size_;
  gpu::MaterialHandle transform_, blend_;
  gpu::RenderObject transformQuad_, blendQuad_;
  gpu::RenderTargetHandle target_;
  int transformSlot_ = 0, diffuseSlot_ = 0, clipartSlot_ = 0;
  tamrixcore::TexturePtr pushed_;
  TextureField picture_{TextureLoad::Linear()};
  JsonConfig config_;
};

}  // namespace glimmora::posteffect
