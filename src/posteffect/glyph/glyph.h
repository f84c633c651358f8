#pragma once
// "glyph" (queue 100, kept in the field `order`): writes lines of text over the image, each character
// a quad cut from a glyph atlas. Each frame the image is copied into Output and the text's mesh drawn
// over it in the same pass, blended by the atlas's alpha.
//
// Its inputs are written by name (none is published): `glyphTexture`, the atlas (default an empty
// 4 x 4 texture, or the path of an image, loaded with nearest filtering once per new path), bound
// when a new texture object arrives, without laying the text out again;
// `glyphMapping` ({"row", "col", "map"}, default {"row":1,"col":1,"map":" "}), `glyphSetting` (a
// list of {"size", "spacing", "anchor", "offset"}, one per line, each two coordinate expressions;
// default one item of size 1 x 1 at the top left) and `glyphText` (default " "), whose meaning is
// that of GlyphContent and glyph_layout.h. GLYPH_TRANSFORM maps a screen position (fractions of the
// view from the top left) to (2x - 1, 1 - 2y).
#include "platform/tamrixcore/texture_entity.h"
#include "posteffect/effect.h"
#include "posteffect/glyph/glyph_content.h"
#include "posteffect/texture_field.h"

namespace glimmora::posteffect {

class Glyph : public SceneEffect {
 public:
  using SceneEffect::SceneEffect;
  std::optional<int> Initialize(EffectHost& host, maths::vector2 size) override;
  void Resizeview(maths::vector2 size) override;
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override;

  // The matrix of GLYPH_TRANSFORM.
  static maths::Matrix44 ScreenToClip();

 private:
  void InitializeParameters();
  void UpdateParameters();
  void UpdateTexture();
  void PushMesh();

  maths::vector2 size_;
  gpu::MaterialHandle identity_, glyph_;
  gpu::RenderObject quad_, text_;
  int diffuseSlot_ = 0;
  tamrixcore::TexturePtr bound_;
  TextureField atlas_;
  GlyphContent content_;
};

}  // namespace glimmora::posteffect
