#pragma once
// FontFace: one font file opened with FreeType, shaped with HarfBuzz. A face answers the glyphs of a
// line at a pixel size (glyph index, advance and offset in pixels, and the code point each came
// from) and renders single glyphs as coverage or signed-distance images. Each face owns its own
// FreeType library, so faces share nothing and may live on different threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::text {

struct ShapedGlyph {
  std::uint32_t glyphIndex = 0;
  std::uint32_t codepoint = 0;  // the character of the line the glyph stands for
  float advance = 0.0f;         // pen advance in pixels
  float offsetX = 0.0f, offsetY = 0.0f;
};

struct LineMetrics {
  float ascent = 0.0f;   // above the baseline, pixels
  float descent = 0.0f;  // below the baseline, pixels (positive)
};

enum class GlyphStyle { Regular, Bold, Italic, BoldItalic };
enum class GlyphRendering { Coverage, SignedDistance };

// A glyph's picture: one byte per pixel, top row first. `left` is the offset of the picture's left
// edge from the pen, `top` the height of its top row above the baseline.
struct GlyphImage {
  int width = 0, height = 0;
  int left = 0, top = 0;
  std::vector<std::uint8_t> pixels;
  bool empty() const { return width == 0 || height == 0; }
};

class FontFace {
 public:
  // Opens the font file at a file-system path; null, with a logged error, when it cannot be read as
  // a font.
  // The file is read whole as a regular file (never waiting on a FIFO or a device).
  static std::unique_ptr<FontFace> Open(const std::string& file);
  // Opens a font from the bytes of its file; `name` names it in messages and File().
  static std::unique_ptr<FontFace> OpenBytes(std::vector<std::uint8_t> bytes, const std::string& name);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  const std::string& File() const { return file_; }
  LineMetrics Metrics(int pixelSize) const;
  // The line's glyphs in visual order (left to right), shaped at the pixel size.
  std::vector<ShapedGlyph> Shape(std::string_view utf8, int pixelSize) const;
  // The glyph index of a character, 0 when the font has none.
  std::uint32_t GlyphIndexOf(std::uint32_t codepoint) const;
  // The glyph's picture; an empty image for a glyph without ink (a space) or one that fails.
  GlyphImage Render(std::uint32_t glyphIndex, int pixelSize, GlyphStyle style, GlyphRendering rendering,
                    int sdfSpread = 8) const;

 private:
  struct Impl;
  explicit FontFace(std::unique_ptr<Impl> impl, std::string file);
  bool SetSize(int pixelSize) const;
  std::unique_ptr<Impl> impl_;
  std::string file_;
};

// The code points of UTF-8 text; a malformed byte stands for U+FFFD.
std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8);

}  // namespace glimmora::text
