/*
 * Rasterises one string through a text set, lays its glyphs out and builds the passes that draw
 * them. The text set is made on the first CreateResource and reused afterwards. Each step that
 * fails ends the build with false.
 */
#include "render/nodes/text_node.h"

#include "engine/nodes/text_render.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::render {

using value::Value;

TextNode::TextNode(tamrixcore::Engine& engine, std::string font) : fontPath(std::move(font)) {
  auto& materials = engine.GetMaterialSystem();
  materials.NewParameterSlot(tamrixcore::UNIFORM, "OUTLINE_COLOR");
  materials.NewParameterSlot(tamrixcore::UNIFORM, "OUTLINE_STRENGTH");
}

bool TextNode::CreateResource(const std::string& text, int fontSize, const Style& style) {
  if (!textentity) {
    auto set = std::make_shared<tamrixcore::TextSetEntity>();
    set->PushMetadata(std::make_shared<tamrixcore::PathMetadata>(fontPath));
    set->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    if (!set->CreateResource()) return false;
    // Stored only after the font has loaded, so a failed load is tried again next time. Once it is
    // set, changing fontPath has no effect.
    textentity = set;
  }
  stringid = textentity->InsertString(text);
  // The id and the size together identify the string for Clear, so call Clear before building
  // another one if the old string is to be released. Both are already set when a later step fails.
  m_fontsize = maths::vector2(static_cast<float>(fontSize));
  tamrixcore::TextStringPtr string = textentity->GetText(stringid, m_fontsize, style.bold, style.italic);
  if (!string) return false;
  // The first value is the pen's starting height: size 32 gives -16.
  const engine::TextLineRule rule{-static_cast<float>(fontSize) / 2.0f, style.maxWidth, style.wordSpace,
                                  style.colour};
  std::optional<engine::GlyphMesh> mesh = engine::LayOutTextGlyphs(string->GetGlyphList(), rule);
  if (!mesh) return false;
  std::vector<Pass> passes;
  if (style.outlineStrength != 0.0f)
    passes.push_back({kFontMaterial,
                      {{"OUTLINE_COLOR", Value(style.outlineColour)},
                       {"OUTLINE_STRENGTH", value::Num(style.outlineStrength)}}});
  // The plain pass is always added, with strength 0, and comes after the outline.
  passes.push_back(
      {kFontMaterial,
       {{"OUTLINE_COLOR", Value(maths::vector4(0, 0, 0, 1))}, {"OUTLINE_STRENGTH", value::Num(0.0)}}});
  return BuildGlyphRender(passes, *mesh, string->GetTextureEntity());
}

void TextNode::Clear() {
  if (textentity) textentity->ReleaseText(stringid, m_fontsize);
}

}  // namespace glimmora::render
