/*
 * Holds strings under number ids and turns them into drawable glyphs in two ways. TextSetEntity
 * opens a font in Build and lays out a stored string on request, with a texture made for that one
 * text. SDFTextSetEntity fills a table of glyph rectangles, from a table file or from an atlas it
 * builds out of a font, and looks up the characters of a text there. Both replace their font or
 * table after the new one has been read, so a failed read keeps the old one.
 */
#include "platform/tamrixcore/text_set.h"
#include "platform/tamrixcore/mesh_resources.h"

#include <cstdint>
#include <sstream>

#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/text/font_face.h"
#include "platform/text/sdf_atlas.h"
#include "platform/text/text_line.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {
namespace {

void Error(const std::string& text) {
  corelib::LogError(text);
}

text::GlyphStyle StyleOf(bool bold, bool italic) {
  if (bold && italic) return text::GlyphStyle::BoldItalic;
  if (bold) return text::GlyphStyle::Bold;
  return italic ? text::GlyphStyle::Italic : text::GlyphStyle::Regular;
}

TexturePtr MakeTexture(Engine& engine, int width, int height, std::vector<std::uint8_t> pixels) {
  auto texture = std::make_shared<TextureEntity>(engine);
  texture->PushMetadata(std::make_shared<TextureBufferMetadata>(
      TU_STATIC, 1, false, TW_CLAMP_TO_EDGE, TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
      maths::vector2(static_cast<float>(width), static_cast<float>(height)), std::move(pixels)));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// The largest glyph table read, in bytes.
constexpr std::uint64_t kMaxGlyphTableBytes = std::uint64_t{4} << 20;

// The glyph table's text, read inside its package or prefix folder.
std::optional<std::string> ReadText(const IResourceSystem& resources, const std::string& path) {
  std::string error;
  // The limit comes to 4,194,304 bytes. The reader's error text is not passed on from here;
  // ReadUVInfo logs its own message.
  const auto bytes = ReadResourceFile(resources, path, kMaxGlyphTableBytes, error, "glyph table");
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The largest font read, in bytes.
constexpr std::uint64_t kMaxFontBytes = std::uint64_t{64} << 20;

// A font of a package or a prefix folder, read inside it; null (logged) when it cannot be read.
std::unique_ptr<text::FontFace> OpenFont(const IResourceSystem& resources, const std::string& path) {
  std::string error;
  // At most 67,108,864 bytes are read. Unlike the glyph table's, the reader's error text is logged
  // here.
  auto bytes = ReadResourceFile(resources, path, kMaxFontBytes, error, "font");
  if (!bytes) {
    Error("TextSetEntity: cannot read the font " + path + ": " + error);
    return nullptr;
  }
  return text::FontFace::OpenBytes(std::move(*bytes), path);
}

// The runtime's own font file (an operating-system path), or null when there is none.
std::unique_ptr<text::FontFace> OpenFontFile(const std::string& file) {
  return file.empty() ? nullptr : text::FontFace::Open(file);
}

bool IsTableFile(const std::string& path) {
  // The ending is compared with its case: "a.fnt" is a table, while "a.FNT" or a name without a
  // dot is taken for a font.
  const std::size_t dot = path.rfind('.');
  const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot);
  return ext == ".fnt" || ext == ".txt";
}

}  // namespace

const value::NativeTypeRecord& TextString::Type() {
  static const value::NativeTypePtr record = MakeEngineType("TextString", nullptr);
  return *record;
}
const value::NativeTypeRecord& TextSetEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType("TextSetEntity", &IResourceEntity::Type());
  return *record;
}
const value::NativeTypeRecord& SDFTextSetEntity::Type() {
  static const value::NativeTypePtr record = MakeEngineType("SDFTextSetEntity", nullptr);
  return *record;
}

std::string DefaultFontFile() {
  return GLIMMORA_DEFAULT_FONT;
}

TextSetEntity::TextSetEntity() = default;
TextSetEntity::~TextSetEntity() = default;

bool TextSetEntity::Accepts(const IMetadata& m) const {
  // The type record is tested for null before it is asked, so metadata without one is turned down.
  return m.RTTI() && m.RTTI()->isType(PathMetadata::Type());
}

bool TextSetEntity::Build() {
  auto font = Last<PathMetadata>();
  if (!font) {
    Error("TextSetEntity: CreateResource without a font");
    return false;
  }
  // An empty path is a valid request for the runtime's own font, opened as an operating-system
  // file; any other path goes through the engine's resource system.
  std::unique_ptr<text::FontFace> face = font->Path.empty()
                                             ? OpenFontFile(DefaultFontFile())
                                             : OpenFont(GetEngine().GetResourceSystem(), font->Path);
  if (!face) {
    Error("TextSetEntity: the font " + font->Path + " cannot be read");
    return false;
  }
  face_ = std::move(face);
  return true;
}

void TextSetEntity::OnDiscard() {
  // The strings stay, so their ids work again once Build has opened a font; until then GetText
  // refuses them.
  face_.reset();
}

int TextSetEntity::InsertString(const std::string& text) {
  // The counter is raised before use and not lowered by ReleaseText, so an id is not handed out
  // twice. Equal texts inserted twice get separate ids.
  strings_[++nextId_] = text;
  return nextId_;
}

TextStringPtr TextSetEntity::GetText(int id, maths::vector2 glyphSize, bool bold, bool italic) {
  auto found = strings_.find(id);
  // An unknown id, a missing font and an entity that is not ready share this one message and a
  // null answer.
  if (found == strings_.end() || !face_ || !isReady()) {
    Error("TextSetEntity: GetText of string " + std::to_string(id) + " without it or without a font");
    return nullptr;
  }
  // The height alone sets the pixel size, rounded to the nearest whole number and at least 1: 23.6
  // gives 24 and 0.3 gives 1. The width is not read.
  const int pixels = std::max(1, static_cast<int>(glyphSize.y + 0.5f));
  text::TextLine line = text::LayOutLine(*face_, found->second, pixels, StyleOf(bold, italic));
  std::vector<TextGlyph> glyphs;
  glyphs.reserve(line.glyphs.size());
  for (const text::LineGlyph& g : line.glyphs)
    glyphs.push_back(TextGlyph{{g.sizeX, g.sizeY}, {g.beginX, g.beginY}, {g.u0, g.v0, g.u1, g.v1}, g.blank});
  // Glyphs and pixels are moved out of the local values, and a new texture is made on each call. A
  // caller drawing the same text repeatedly should keep the result.
  return std::make_shared<TextString>(
      std::move(glyphs),
      MakeTexture(GetEngine(), line.textureWidth, line.textureHeight, std::move(line.texture)));
}

void TextSetEntity::ReleaseText(int id, maths::vector2) {
  // The size is ignored: the string itself goes, so GetText fails for that id at any size. An
  // unknown id changes nothing.
  strings_.erase(id);
}

bool SDFTextSetEntity::ReadUVInfo(const std::string& path) {
  // A glyph table is no resource of its own: it reads and makes its atlas with the current engine.
  Engine& engine = runtime::Current().Get<Engine>();
  const IResourceSystem& resources = engine.GetResourceSystem();
  // The resolved name serves just as a test that the file exists; the reads below take the path as
  // given.
  const std::string file = resources.ResolvePath(path);
  if (file.empty()) {
    Error("SDFTextSetEntity: the glyph table " + path + " cannot be found");
    return false;
  }
  if (IsTableFile(path)) {
    const auto content = ReadText(resources, path);
    // Unreadable content becomes an empty result here, so one check covers both a failed read and
    // a failed parse.
    const auto parsed = content ? text::ParseGlyphTable(*content) : std::nullopt;
    if (!parsed) {
      Error("SDFTextSetEntity: the glyph table " + path + " cannot be read");
      return false;
    }
    table_.clear();
    for (const auto& [cp, g] : *parsed) table_[cp] = SDFGlyph{g.x, g.y, g.width, g.height};
    // A table file brings no picture, and the atlas of an earlier font would not match the new
    // rectangles.
    atlas_.reset();
    return true;
  }
  auto face = OpenFont(resources, path);
  if (!face) return false;
  // The table will hold no characters beyond the set asked for here, which GetUVList then leaves
  // out.
  text::SdfAtlas atlas = text::BuildSdfAtlas(*face, text::PrintableAscii(), 40, 6, kAtlasSize);
  table_.clear();
  for (const auto& [cp, g] : atlas.glyphs) table_[cp] = SDFGlyph{g.x, g.y, g.width, g.height};
  // The pixels are moved into the texture, so atlas.picture must not be read after this.
  atlas_ = MakeTexture(engine, atlas.size, atlas.size, std::move(atlas.picture));
  return true;
}

int SDFTextSetEntity::InsertString(const std::string& text) {
  strings_[++nextId_] = text;
  return nextId_;
}

std::string SDFTextSetEntity::GetString(int id) const {
  auto found = strings_.find(id);
  // An unknown id and a stored empty string give the same answer.
  return found == strings_.end() ? std::string() : found->second;
}

std::vector<SDFGlyph> SDFTextSetEntity::GetUVList(const std::string& text) const {
  std::vector<SDFGlyph> out;
  // The text is walked by code point, not by byte, so a two-byte UTF-8 character is one lookup.
  for (std::uint32_t cp : text::DecodeUtf8(text)) {
    auto found = table_.find(cp);
    // Characters without a glyph are dropped, so the result can be shorter than the text: with a
    // table of just a and b, "aéb" gives two entries. Positions in the list therefore need not
    // match positions in the text.
    if (found != table_.end()) out.push_back(found->second);
  }
  return out;
}

}  // namespace glimmora::tamrixcore
