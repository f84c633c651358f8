#pragma once
// Text sets: the engine's fonts. A TextSetEntity is made from a font file (a PathMetadata) and lays
// strings out into TextStrings: per glyph a cell (advance and line height), its bearing and its
// place in the string's glyph texture. An SDFTextSetEntity holds the glyph table of a
// signed-distance-field atlas of 512 by 512 pixels, read from a BMFont-style table file or made from
// a font file by FreeType's SDF renderer, and answers the atlas records of a string's characters.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/resource_entity.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::text {
class FontFace;
}

namespace glimmora::tamrixcore {

// A glyph of a laid-out string, in pixels of the size it was laid out at.
struct TextGlyph {
  maths::vector2 size{0.0f};   // cell width (the advance) and height
  maths::vector2 begin{0.0f};  // x: cell's left edge from the pen; y: cell top above the baseline
  maths::vector4 uv{0.0f};     // left, top, right, bottom in the string's texture
  bool blank = false;
};

class TextString : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  TextString(std::vector<TextGlyph> glyphs, TexturePtr texture)
      : glyphs_(std::move(glyphs)), texture_(std::move(texture)) {}
  const std::vector<TextGlyph>& GetGlyphList() const { return glyphs_; }
  TexturePtr GetTextureEntity() const { return texture_; }

 private:
  std::vector<TextGlyph> glyphs_;
  TexturePtr texture_;
};
using TextStringPtr = std::shared_ptr<TextString>;

// The font file of a text set described with an empty path (DejaVu Sans where Debian installs it).
std::string DefaultFontFile();

class TextSetEntity : public IResourceEntity {
  GLIMMORA_ENGINE_TYPE()
 public:
  TextSetEntity();
  ~TextSetEntity() override;
  // Keeps the string; answers its id (from 1).
  int InsertString(const std::string& text);
  // The string laid out at the glyph size (its y is the pixel size); null, logged, for an unknown
  // id or a set whose font is not made.
  TextStringPtr GetText(int id, maths::vector2 glyphSize, bool bold, bool italic);
  // Forgets the string and what was laid out of it.
  void ReleaseText(int id, maths::vector2 glyphSize);
  bool HasString(int id) const { return strings_.count(id) != 0; }

 protected:
  bool Accepts(const IMetadata& metadata) const override;
  bool Build() override;
  void OnDiscard() override;

 private:
  std::unique_ptr<text::FontFace> face_;
  std::map<int, std::string> strings_;
  int nextId_ = 0;
};

// An atlas record: corner and size in atlas pixels.
struct SDFGlyph {
  int x = 0, y = 0, width = 0, height = 0;
};

class SDFTextSetEntity : public value::NativeObject {
  GLIMMORA_ENGINE_TYPE()
 public:
  static constexpr int kAtlasSize = 512;
  // Reads the glyph table: a table file (BMFont text), or a font file whose atlas is made here (its
  // picture is then GetTextureEntity). False, logged, when the file is missing or holds neither.
  bool ReadUVInfo(const std::string& path);
  bool HasTable() const { return !table_.empty(); }
  bool HasGlyph(std::uint32_t codePoint) const { return table_.count(codePoint) != 0; }
  // The record of one character; null when the table lacks it.
  const SDFGlyph* Glyph(std::uint32_t codePoint) const {
    auto found = table_.find(codePoint);
    return found == table_.end() ? nullptr : &found->second;
  }
  int InsertString(const std::string& text);
  std::string GetString(int id) const;
  void ReleaseString(int id) { strings_.erase(id); }
  // The records of the text's characters in order; characters the table lacks are left out.
  std::vector<SDFGlyph> GetUVList(const std::string& text) const;
  // The atlas made from a font file; null when the table came from a table file.
  TexturePtr GetTextureEntity() const { return atlas_; }

 private:
  std::map<std::uint32_t, SDFGlyph> table_;
  TexturePtr atlas_;
  std::map<int, std::string> strings_;
  int nextId_ = 0;
};

}  // namespace glimmora::tamrixcore
