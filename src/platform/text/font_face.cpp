/*
 * Turns a font file held in memory into shaped glyph runs and single glyph pictures. Open reads
 * the file and hands its bytes to OpenBytes, which builds a FreeType face and a HarfBuzz font on
 * top of it. Metrics, Shape and Render first go through SetSize, which keeps both libraries at the
 * same pixel size. These const methods still change the state of the face, so one FontFace must
 * not be used from two threads at once.
 */
#include "platform/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/corelib/beneath_open.h"
#include "platform/corelib/log.h"

namespace glimmora::text {

struct FontFace::Impl {
  std::vector<std::uint8_t> bytes;  // the font file, read by FreeType for as long as the face lives
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  // The pixel size now set on the face. It is 0 until SetSize first succeeds, which no request can
  // match because SetSize refuses sizes below 1.
  mutable int size = 0;
  // Users go before what they use: the HarfBuzz font holds its own reference to the face, the face
  // needs the library, and the bytes are freed last, after this body. The null checks let
  // OpenBytes drop a half-built Impl.
  ~Impl() {
    if (font) hb_font_destroy(font);
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {

void Error(const std::string& text) {
  corelib::LogError(text);
}

// The largest font file read, in bytes.
constexpr std::uint64_t kMaxFontFileBytes = std::uint64_t{64} << 20;

// The slant of a synthetic italic: x += 0.2 y (about 11 degrees), in 16.16 fixed point.
constexpr FT_Fixed kItalicShear = 0x3333;

// Reshapes the loaded outline in place, so it must run between FT_Load_Glyph and FT_Render_Glyph.
// Shape does not see the change: advances stay those of the regular style.
void Stylise(FT_GlyphSlot slot, GlyphStyle style) {
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return;
  // The strength is in 1/64 pixel and grows with the size: at 48 pixels per em it is 48 * 64 / 24
  // = 128, or 2 pixels.
  if (style == GlyphStyle::Bold || style == GlyphStyle::BoldItalic)
    FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(slot->face->size->metrics.y_ppem) * 64 / 24);
  if (style == GlyphStyle::Italic || style == GlyphStyle::BoldItalic) {
    FT_Matrix shear{0x10000, kItalicShear, 0, 0x10000};
    FT_Outline_Transform(&slot->outline, &shear);
  }
}

GlyphImage CopyBitmap(const FT_GlyphSlot slot) {
  GlyphImage image;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return image;
  image.width = static_cast<int>(bitmap.width);
  image.height = static_cast<int>(bitmap.rows);
  image.left = slot->bitmap_left;
  image.top = slot->bitmap_top;
  image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
  for (int y = 0; y < image.height; ++y) {
    // Source rows are pitch bytes apart, which can be more than the width; the copy is packed
    // without padding.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::copy_n(row, image.width, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width);
  }
  return image;
}

}  // namespace

FontFace::FontFace(std::unique_ptr<Impl> impl, std::string file)
    : impl_(std::move(impl)), file_(std::move(file)) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Open(const std::string& file) {
  std::string error;
  std::optional<std::vector<std::uint8_t>> bytes =
      file.empty() ? std::nullopt : corelib::ReadConfined({{}, file}, kMaxFontFileBytes, error);
  if (!bytes) {
    Error("FontFace: cannot read the font " + file + (error.empty() ? "" : ": " + error));
    return nullptr;
  }
  return OpenBytes(std::move(*bytes), file);
}

std::unique_ptr<FontFace> FontFace::OpenBytes(std::vector<std::uint8_t> bytes, const std::string& file) {
  auto impl = std::make_unique<Impl>();
  // The bytes move into Impl before the face is made, since FreeType keeps pointing into this
  // buffer instead of copying it.
  impl->bytes = std::move(bytes);
  if (FT_Init_FreeType(&impl->library) != 0) {
    Error("FontFace: FreeType cannot start");
    return nullptr;
  }
  if (impl->bytes.empty() ||
      FT_New_Memory_Face(impl->library, impl->bytes.data(), static_cast<FT_Long>(impl->bytes.size()), 0,
                         &impl->face) != 0) {
    Error("FontFace: cannot read the font " + file);
    return nullptr;
  }
  // Render loads glyphs without their embedded bitmaps, so a font holding bitmaps alone would have
  // nothing to draw.
  if (!FT_IS_SCALABLE(impl->face)) {
    Error("FontFace: the font " + file + " has no outlines");
    return nullptr;
  }
  impl->font = hb_ft_font_create_referenced(impl->face);
  return std::unique_ptr<FontFace>(new FontFace(std::move(impl), file));
}

bool FontFace::SetSize(int pixelSize) const {
  if (pixelSize <= 0) return false;
  if (impl_->size == pixelSize) return true;
  if (FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  // HarfBuzz caches the face's scale; without this call Shape would go on giving advances for the
  // previous size.
  hb_ft_font_changed(impl_->font);
  impl_->size = pixelSize;
  return true;
}

LineMetrics FontFace::Metrics(int pixelSize) const {
  if (!SetSize(pixelSize)) return {};
  const FT_Size_Metrics& m = impl_->face->size->metrics;
  // FreeType gives these in 1/64 pixel with the descender negative below the baseline: -256
  // becomes a descent of 4.
  return {static_cast<float>(m.ascender) / 64.0f, static_cast<float>(-m.descender) / 64.0f};
}

std::vector<ShapedGlyph> FontFace::Shape(std::string_view utf8, int pixelSize) const {
  std::vector<ShapedGlyph> glyphs;
  if (!SetSize(pixelSize) || utf8.empty()) return glyphs;
  // Shaping code points rather than bytes makes each cluster value an index into this vector,
  // which is how a glyph finds its character below.
  const std::vector<std::uint32_t> codepoints = DecodeUtf8(utf8);
  hb_buffer_t* buffer = hb_buffer_create();
  hb_buffer_add_utf32(buffer, codepoints.data(), static_cast<int>(codepoints.size()), 0, -1);
  hb_buffer_guess_segment_properties(buffer);
  hb_shape(impl_->font, buffer, nullptr, 0);
  unsigned int count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  glyphs.reserve(count);
  for (unsigned int i = 0; i < count; ++i) {
    ShapedGlyph g;
    // After hb_shape the codepoint field holds a glyph index, no longer a character. Glyphs and
    // characters need not match one to one: a ligature of "fi" at the start has cluster 0 and
    // reports "f".
    g.glyphIndex = info[i].codepoint;
    g.codepoint = info[i].cluster < codepoints.size() ? codepoints[info[i].cluster] : 0;
    g.advance = static_cast<float>(pos[i].x_advance) / 64.0f;
    g.offsetX = static_cast<float>(pos[i].x_offset) / 64.0f;
    g.offsetY = static_cast<float>(pos[i].y_offset) / 64.0f;
    glyphs.push_back(g);
  }
  hb_buffer_destroy(buffer);
  return glyphs;
}

std::uint32_t FontFace::GlyphIndexOf(std::uint32_t codepoint) const {
  return FT_Get_Char_Index(impl_->face, codepoint);
}

GlyphImage FontFace::Render(std::uint32_t glyphIndex, int pixelSize, GlyphStyle style,
                            GlyphRendering rendering, int sdfSpread) const {
  if (!SetSize(pixelSize)) return {};
  FT_Face face = impl_->face;
  if (FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_BITMAP) != 0) return {};
  Stylise(face->glyph, style);
  // A space loads well but has no points, so it returns here as an empty image.
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points == 0) return {};
  FT_Render_Mode mode = FT_RENDER_MODE_NORMAL;
  if (rendering == GlyphRendering::SignedDistance) {
    FT_Int spread = sdfSpread;
    // The spread is a property of the whole library, not of one call, so it is set before each
    // signed-distance render; other faces have their own library.
    FT_Property_Set(impl_->library, "sdf", "spread", &spread);
    mode = FT_RENDER_MODE_SDF;
  }
  if (FT_Render_Glyph(face->glyph, mode) != 0) return {};
  return CopyBitmap(face->glyph);
}

std::vector<std::uint32_t> DecodeUtf8(std::string_view utf8) {
  std::vector<std::uint32_t> out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int length = lead < 0x80         ? 1
                       : (lead >> 5) == 6  ? 2
                       : (lead >> 4) == 14 ? 3
                       : (lead >> 3) == 30 ? 4
                                           : 0;
    // A stray continuation byte or a sequence cut off by the end costs one byte: E2 41 at the end
    // gives U+FFFD, then "A".
    if (length == 0 || i + length > utf8.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. E2
    // 82 AC yields 2, then 0x82, then 0x20AC.
    std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    bool ok = true;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      ok = ok && (next >> 6) == 2;
      cp = (cp << 6) | (next & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad continuation byte only the lead is skipped, so the bytes behind it are decoded
    // afresh and no valid character is swallowed.
    i += ok ? length : 1;
  }
  return out;
}

}  // namespace glimmora::text
