/*
 * Turns a UTF-8 string into glyph quads in three passes. The first takes the line height from the
 * tallest glyph, since blanks are sized by it; the second moves a pen from zero along each line
 * and records widths; the last, knowing the widest line and the line count, centres the lines and
 * emits the quads.
 */
#include "platform/tamrixcore/sdf_text_layout.h"

#include <algorithm>

#include "platform/text/font_face.h"

namespace glimmora::tamrixcore {
namespace {

constexpr float kItalicShear = 0.2f;

struct Placed {
  // Null marks a blank, which takes up width but gets no quad.
  const SDFGlyph* glyph = nullptr;
  float x = 0.0f;  // layout units from the line's start
};

struct Line {
  std::vector<Placed> glyphs;
  float width = 0.0f;
};

}  // namespace

SDFTextLayout LayOutSDFText(const SDFTextSetEntity& font, const std::string& text,
                            const SDFTextStyle& style) {
  std::vector<Line> lines(1);
  float lineHeight = 0.0f;
  for (std::uint32_t cp : text::DecodeUtf8(text))
    if (const SDFGlyph* g = font.Glyph(cp)) lineHeight = std::max(lineHeight, static_cast<float>(g->height));
  bool lineStarted = false;
  for (std::uint32_t cp : text::DecodeUtf8(text)) {
    Line& line = lines.back();
    if (cp == '\n') {
      lines.emplace_back();
      lineStarted = false;
      continue;
    }
    const SDFGlyph* g = font.Glyph(cp);
    float advance = 0.0f;
    if (g && g->width > 0) {
      advance = static_cast<float>(g->width);
    } else if (cp == ' ' || cp == '\t') {
      advance = lineHeight * 0.25f;
      g = nullptr;
    } else {
      continue;
    }
    // The gap goes before a glyph, not after it, so a line does not end with one: widths 10 and 20
    // with a wordSpace of 2 start at 0 and 12 and make 32.
    if (lineStarted) line.width += style.wordSpace;
    line.glyphs.push_back({g, line.width});
    line.width += advance;
    lineStarted = true;
  }
  SDFTextLayout layout;
  for (const Line& line : lines) layout.size.x = std::max(layout.size.x, line.width);
  const auto count = static_cast<float>(lines.size());
  // Two lines of height 30 with a lineSpace of 4 make 64, so top starts at 32 and the line bottoms
  // fall at 2 and -32.
  layout.size.y = count * lineHeight + (count - 1.0f) * style.lineSpace;
  const float atlas = static_cast<float>(SDFTextSetEntity::kAtlasSize);
  const float k = kNodeUnitsPerLayoutUnit;
  float top = layout.size.y / 2.0f;
  for (const Line& line : lines) {
    const float bottom = top - lineHeight;
    const float start = -line.width / 2.0f;
    for (const Placed& p : line.glyphs) {
      if (!p.glyph) continue;
      const SDFGlyph& g = *p.glyph;
      const float left = start + p.x, w = static_cast<float>(g.width), h = static_cast<float>(g.height);
      SDFLaidGlyph laid;
      laid.box = maths::vector4(left * k, bottom * k, (left + w) * k, (bottom + h) * k);
      laid.uv = maths::vector4(g.x / atlas, g.y / atlas, (g.x + w) / atlas, (g.y + h) / atlas);
      laid.shear = style.italic ? h * kItalicShear * k : 0.0f;
      layout.glyphs.push_back(laid);
    }
    top = bottom - style.lineSpace;
  }
  return layout;
}

}  // namespace glimmora::tamrixcore
