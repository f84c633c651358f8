#pragma once
// ISDFTextSystem: the engine's signed-distance-field text system (a service of the runtime). It keeps
// the glyph tables of the fonts that SDF text components use, one per font file, until the page that
// uses them lets them go (ClearFontResource), and the host's system fonts, which stand in for a
// component whose own font cannot be read. Padding is the space the host wants kept around a text;
// it is kept as given.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/text_set.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class ISDFTextSystem {
 public:
  // Prepares font and emoji handling for a page; counts the calls.
  void Initialize();
  int Initializations() const { return initializations_; }
  // Drops every loaded glyph table; components load theirs again on their next layout.
  void ClearFontResource();
  // The host's system fonts, in the host's order; entries that are not texts are passed over.
  void SetOSFonts(const value::Value& fontPaths);
  const std::vector<std::string>& OSFonts() const { return osFonts_; }
  value::Value Padding;

  // The glyph table of the font file (an empty path: the first readable system font, else the default
  // font); null, logged once per path, when neither the file nor a fallback can be read.
  std::shared_ptr<SDFTextSetEntity> TextSetFor(const std::string& fontPath);
  // The number (from 0) of the system font that the text falls back to: the first one that can be
  // read and draws every character of the text that is not an emoji. Nothing without system fonts or
  // when none draws the text.
  std::optional<int> GetFontIndex(const std::string& text);
  // How many glyph tables are loaded.
  std::size_t LoadedFonts() const { return sets_.size(); }

 private:
  std::shared_ptr<SDFTextSetEntity> Load(const std::string& path);

  int initializations_ = 0;
  std::vector<std::string> osFonts_;
  std::map<std::string, std::shared_ptr<SDFTextSetEntity>> sets_;
};

// Whether the code point is drawn as an emoji picture rather than a glyph of the font.
bool IsEmojiCodePoint(std::uint32_t codePoint);

}  // namespace glimmora::tamrixcore
