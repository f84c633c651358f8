/*
 * Finds the glyph table to draw a text with, caching each font file's table by path. TextSetFor
 * tries the component's own font, then the system fonts in order, then the default file;
 * GetFontIndex asks only the system fonts. Both go through Load, so they share cached results,
 * including failures.
 */
#include "platform/tamrixcore/sdf_text_system.h"

#include "platform/corelib/log.h"
#include "platform/text/font_face.h"
#include "value/table.h"

namespace glimmora::tamrixcore {

bool IsEmojiCodePoint(std::uint32_t codePoint) {
  return (codePoint >= 0x1F000 && codePoint <= 0x1FAFF) || (codePoint >= 0x2600 && codePoint <= 0x27BF) ||
         (codePoint >= 0x2B00 && codePoint <= 0x2BFF);
}

void ISDFTextSystem::Initialize() {
  ++initializations_;
}

void ISDFTextSystem::ClearFontResource() {
  sets_.clear();
}

void ISDFTextSystem::SetOSFonts(const value::Value& fontPaths) {
  // A new call replaces the former list; a lone string counts as a list of one, and table entries
  // are numbered from 1.
  osFonts_.clear();
  if (fontPaths.isString()) osFonts_.push_back(*fontPaths.asString());
  const value::TablePtr list = fontPaths.asTable();
  for (std::int64_t i = 1, n = list ? list->length() : 0; i <= n; ++i)
    if (const value::Value entry = list->at(i); entry.isString()) osFonts_.push_back(*entry.asString());
}

std::shared_ptr<SDFTextSetEntity> ISDFTextSystem::Load(const std::string& path) {
  auto found = sets_.find(path);
  if (found != sets_.end()) return found->second;
  auto set = std::make_shared<SDFTextSetEntity>();
  if (!set->ReadUVInfo(path)) set = nullptr;
  sets_[path] = set;  // a file that cannot be read is not tried again until the fonts are cleared
  return set;
}

std::shared_ptr<SDFTextSetEntity> ISDFTextSystem::TextSetFor(const std::string& fontPath) {
  if (!fontPath.empty())
    if (auto set = Load(fontPath)) return set;
  for (const std::string& font : osFonts_)
    if (auto set = Load(font)) return set;
  auto fallback = Load(DefaultFontFile());
  if (!fallback) corelib::LogError("ISDFTextSystem: no font can be read for " + fontPath);
  return fallback;
}

std::optional<int> ISDFTextSystem::GetFontIndex(const std::string& text) {
  const std::vector<std::uint32_t> codePoints = text::DecodeUtf8(text);
  for (std::size_t i = 0; i < osFonts_.size(); ++i) {
    const std::shared_ptr<SDFTextSetEntity> set = Load(osFonts_[i]);
    if (!set) continue;
    // Stays true for text that is empty or all emoji, so the first readable font is chosen.
    // Unreadable fonts keep their number: if font 0 cannot be read and font 1 draws the text, the
    // result is 1.
    bool drawsAll = true;
    for (std::uint32_t cp : codePoints)
      if (!IsEmojiCodePoint(cp) && cp != '\n' && cp != ' ' && !set->HasGlyph(cp)) drawsAll = false;
    if (drawsAll) return static_cast<int>(i);
  }
  return std::nullopt;
}

}  // namespace glimmora::tamrixcore
