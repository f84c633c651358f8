#pragma once
// RenderText of the engine's text and SDF text nodes: lays the node's current text out on one line
// and replaces the vertex and index buffers of the node's render with one quad per glyph.
//
// Text node: the glyphs of its text string, centred by the sum of their widths (the word spacing of
// 5 is left out of the centring), baseline at -Size.y / 2; blank glyphs move the pen and add no quad;
// the line stops once the pen reaches 100000 past its start; a first glyph wider than 100000 leaves
// the render as it was. The render's diffuse texture becomes the string's glyph texture.
// SDF text node: the atlas records of its text, from the origin to the right, bottoms at y = 0, atlas
// corners divided by 512; with Italic the top vertices move right by height x tan 30 degrees (each
// offset logged). The texture is not touched.
#include <optional>
#include <vector>

#include "engine/nodes/glyph_mesh.h"
#include "platform/tamrixcore/node.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::engine {

inline constexpr float kTextLineWidthLimit = 100000.0f;
inline constexpr float kTextWordSpacing = 5.0f;

// How a line of glyph cells is placed: centred by the sum of the cell widths, the pen starting at
// (-width / 2, baseline); a first cell wider than the maximum width builds nothing; blank cells move
// the pen without a quad; the pen moves by the cell width + the word space, and once it reaches the
// start + the maximum width the rest is dropped.
struct TextLineRule {
  float baseline = 0.0f;
  float maxWidth = 100000.0f;
  float wordSpace = 5.0f;
  maths::vector4 colour{1.0f};
};
std::optional<GlyphMesh> LayOutTextGlyphs(const std::vector<tamrixcore::TextGlyph>& glyphs,
                                          const TextLineRule& rule);
// The text node's rule: baseline -sizeY / 2, limit 100000, word spacing 5, white.
std::optional<GlyphMesh> BuildTextNodeMesh(const std::vector<tamrixcore::TextGlyph>& glyphs, float sizeY);
// Atlas records from the origin to the right, bottoms at 0, corners divided by 512; with italic the
// top vertices move right by height x tan 30 degrees (each offset logged).
GlyphMesh LayOutSDFGlyphs(const std::vector<tamrixcore::SDFGlyph>& glyphs, bool italic,
                          const maths::vector4& colour);
GlyphMesh BuildSDFTextNodeMesh(const std::vector<tamrixcore::SDFGlyph>& glyphs, bool italic);

void RenderTextNode(const tamrixcore::NodePtr& node);
void RenderSDFTextNode(const tamrixcore::NodePtr& node);

// SceneNodeClasses(runtime).renderText calls the node's operation "RenderText" by name (so a replacement is
// honoured); readUVInfo is the SDF node's ReadUVInfo.
void InstallTextRendering(runtime::Runtime& runtime);
// The operation "RenderText" (no arguments, no answer) on the native classes TextNode and SDFTextNode.
void InstallTextNodeRenderText(runtime::Runtime& runtime);
void InstallSDFTextNodeRenderText(runtime::Runtime& runtime);

}  // namespace glimmora::engine
