/*
 * Turns a node's text into quads and swaps them into its render component. The layout functions
 * compute geometry from glyph lists alone, while the two render functions check the node, collect
 * its glyphs and hand over the finished buffers. The scene's callback reaches those render
 * functions through the operation name, so it has an effect only on nodes whose class has that
 * operation installed.
 */
#include "engine/nodes/text_render.h"

#include <cmath>

#include "engine/layer/class_extensions.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/class_table.h"
#include "value/value.h"

namespace glimmora::engine {

using namespace tamrixcore;

namespace {

constexpr maths::vector4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float kAtlasSize = static_cast<float>(SDFTextSetEntity::kAtlasSize);
constexpr float kTan30 = 0.57735026919f;
constexpr const char* kRenderText = "RenderText";

void ReplaceBuffers(RenderComponent& render, const GlyphMesh& mesh) {
  render.ChangeVertexBuffer(mesh.Vertices());
  render.ChangeIndexBuffer(mesh.Indices());
}

}  // namespace

// With cell widths 10 and 20 and a word space of 5, the summed width is 30 and the pen starts at
// -15. The second cell then starts at -15 + 10 + 5 = 0. An empty list gives an empty mesh, which
// is different from the nullopt for an oversized first glyph.
std::optional<GlyphMesh> LayOutTextGlyphs(const std::vector<TextGlyph>& glyphs, const TextLineRule& rule) {
  float width = 0.0f;
  for (const TextGlyph& g : glyphs) width += g.size.x;
  const float startX = -width / 2.0f;
  float penX = startX;
  GlyphMesh mesh;
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const TextGlyph& g = glyphs[i];
    if (i == 0 && g.size.x > rule.maxWidth) return std::nullopt;
    // begin.y is the height of the cell's top above the baseline, and the rest of the cell hangs
    // below it. For a baseline of -50, a height of 20 and a begin.y of 15, the bottom is -55 and
    // the top -35.
    const float left = penX + g.begin.x, bottom = rule.baseline - (g.size.y - g.begin.y);
    const float w = g.size.x, h = g.size.y;
    // A blank glyph never reaches Add. When Add refuses a quad the line ends there, and the quads
    // already placed are kept.
    if (!g.blank &&
        !mesh.Add({{left, bottom + h}, {left, bottom}, {left + w, bottom + h}, {left + w, bottom}, g.uv},
                  rule.colour))
      break;
    penX += g.size.x + rule.wordSpace;
    // Tested after the pen has moved, so a glyph that starts before the limit is placed whole even
    // if it reaches past it.
    if (penX >= startX + rule.maxWidth) break;
  }
  return mesh;
}

std::optional<GlyphMesh> BuildTextNodeMesh(const std::vector<TextGlyph>& glyphs, float sizeY) {
  return LayOutTextGlyphs(glyphs, TextLineRule{-sizeY / 2.0f, kTextLineWidthLimit, kTextWordSpacing, kWhite});
}

GlyphMesh LayOutSDFGlyphs(const std::vector<SDFGlyph>& glyphs, bool italic, const maths::vector4& colour) {
  GlyphMesh mesh;
  float x = 0.0f;
  for (const SDFGlyph& g : glyphs) {
    const float w = static_cast<float>(g.width), h = static_cast<float>(g.height);
    // The slant moves only the top corners: a glyph 20 high leans by about 11.55. The pen still
    // advances by the plain width, so italic text keeps the same spacing.
    const float o = italic ? h * kTan30 : 0.0f;
    if (italic) corelib::LogInfo("SDFTextNode italic offset " + std::to_string(o));
    const maths::vector4 uv{g.x / kAtlasSize, g.y / kAtlasSize, (g.x + w) / kAtlasSize,
                            (g.y + h) / kAtlasSize};
    if (!mesh.Add({{x + o, h}, {x, 0.0f}, {x + w + o, h}, {x + w, 0.0f}, uv}, colour)) break;
    x += w;
  }
  return mesh;
}

GlyphMesh BuildSDFTextNodeMesh(const std::vector<SDFGlyph>& glyphs, bool italic) {
  return LayOutSDFGlyphs(glyphs, italic, kWhite);
}

void RenderTextNode(const NodePtr& node) {
  auto text = std::dynamic_pointer_cast<TextNode>(node);
  if (!text || text->isReleased()) return;
  auto render = text->GetComponentAs<RenderComponent>(CT_RENDER);
  // InsertText has to succeed before the string is fetched, because the glyph list and texture
  // used below come from that string.
  if (!render || !text->InsertText()) return;
  const TextStringPtr string = text->GetTextString();
  std::optional<GlyphMesh> mesh = BuildTextNodeMesh(string->GetGlyphList(), text->Size.y);
  // Without a mesh neither the buffers nor the texture change, so the two stay matched.
  if (!mesh) return;
  ReplaceBuffers(*render, *mesh);
  render->SetParameter("TEXTURE_DIFFUSE", value::Value(string->GetTextureEntity()));
}

void RenderSDFTextNode(const NodePtr& node) {
  auto sdf = std::dynamic_pointer_cast<SDFTextNode>(node);
  if (!sdf || sdf->isReleased()) return;
  auto render = sdf->GetComponentAs<RenderComponent>(CT_RENDER);
  if (!render) return;
  ReplaceBuffers(*render, BuildSDFTextNodeMesh(sdf->GetUVList(sdf->Text), sdf->Italic));
}

void InstallTextRendering(runtime::Runtime& runtime) {
  NodeClassFactories& classes = SceneNodeClasses(runtime);
  classes.renderText = [](const NodePtr& node) {
    const value::Value handle(node);
    // A null node, or one without the operation, is passed over silently.
    if (node && HasOperation(handle, kRenderText)) CallOperation(handle, kRenderText);
  };
  classes.readUVInfo = [](const NodePtr& node) {
    if (auto sdf = std::dynamic_pointer_cast<SDFTextNode>(node)) sdf->ReadUVInfo();
  };
}

namespace {

template <class T>
void InstallRenderText(value::ClassTable& classes, std::string_view extension,
                       void (*render)(const NodePtr&)) {
  // The binder captures the class table by reference, so the table must outlive the installed
  // operation. The inner lambda lets the typed node pointer convert to the NodePtr that the render
  // function takes.
  classes.InstallOperation(extension, T::Type(), kRenderText, [&classes, render](const Operation&) {
    return value::BindOperation<T>(classes, T::Type().name(), kRenderText,
                                   [render](const std::shared_ptr<T>& node) { render(node); });
  });
}

}  // namespace

void InstallTextNodeRenderText(runtime::Runtime& runtime) {
  InstallRenderText<TextNode>(runtime.Get<value::ClassTable>(), "textnode", &RenderTextNode);
}

void InstallSDFTextNodeRenderText(runtime::Runtime& runtime) {
  InstallRenderText<SDFTextNode>(runtime.Get<value::ClassTable>(), "sdftextnode", &RenderSDFTextNode);
}

}  // namespace glimmora::engine
