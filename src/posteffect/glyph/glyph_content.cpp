/*
 * Turns the three field texts into a mesh, doing the costly steps on change alone. Update passes
 * each text through NewText, decodes the changed ones into mapping_, items_ and lines_, and sets
 * refresh_. Rebuild then lays everything out once, however many inputs changed.
 */
#include "posteffect/glyph/glyph_content.h"

#include <utility>

#include "core/json/json_reader.h"
#include "platform/corelib/log.h"

namespace glimmora::posteffect {
namespace {

// The text of a field when it differs from the last one seen (remembering it); nothing otherwise.
const std::string* NewText(const value::Value& field, std::optional<std::string>& last) {
  // The text is remembered before it is decoded, so a refused one is logged once and not again
  // each frame. A field that holds no text counts as unchanged.
  const std::string* text = field.asString();
  if (!text || (last && *last == *text)) return nullptr;
  last = *text;
  return text;
}

std::optional<value::Value> Decode(const std::string& text, std::string& error) {
  return core::ReadJsonText(text, error);
}

}  // namespace

bool GlyphContent::Update(const value::Value& mapping, const value::Value& setting, const value::Value& text,
                          maths::vector2 view) {
  UpdateMapping(mapping);
  UpdateSetting(setting);
  UpdateText(text);
  if (!refresh_) return false;
  // Cleared before the build: a layout that fails is not tried again until an input or the view
  // changes.
  refresh_ = false;
  return Rebuild(view);
}

void GlyphContent::UpdateMapping(const value::Value& field) {
  const std::string* text = NewText(field, lastMapping_);
  if (!text) return;
  std::string error;
  std::optional<value::Value> decoded = Decode(*text, error);
  // The error text comes from whichever step failed, the JSON reader or the mapping decoder.
  std::optional<GlyphMapping> mapping = decoded ? DecodeGlyphMapping(*decoded, error) : std::nullopt;
  if (!mapping) {
    corelib::LogError("glyph: the mapping " + *text + " is refused (" + error + "); the previous one stays");
    return;
  }
  mapping_ = std::move(*mapping);
  refresh_ = true;
}

void GlyphContent::UpdateSetting(const value::Value& field) {
  const std::string* text = NewText(field, lastSetting_);
  if (!text) return;
  std::string error;
  std::optional<value::Value> decoded = Decode(*text, error);
  std::optional<std::vector<GlyphLayoutItem>> items =
      decoded ? DecodeGlyphSetting(*decoded, error) : std::nullopt;
  if (!items) {
    corelib::LogError("glyph: the layout " + *text + " is refused (" + error + "); the previous one stays");
    return;
  }
  // Replaced as a whole after full success, so items_ never mixes old and new entries.
  items_ = std::move(*items);
  refresh_ = true;
}

void GlyphContent::UpdateText(const value::Value& field) {
  const std::string* text = NewText(field, lastText_);
  if (!text) return;
  lines_ = SplitGlyphLines(*text);
  refresh_ = true;
}

bool GlyphContent::Rebuild(maths::vector2 view) {
  std::string error;
  bool cut = false;
  // A failed build may leave scratch_ half filled; mesh_ is untouched, and the next build clears
  // scratch_ first.
  if (!BuildGlyphMesh(lines_, items_, mapping_, view, scratch_, error, cut)) {
    corelib::LogError("glyph: the text is not laid out again (" + error + "); the previous one stays");
    return false;
  }
  // A cut text is still a success, and its shortened mesh is used.
  if (cut)
    corelib::LogError("glyph: the text holds more than " + std::to_string(kMaxGlyphQuads) +
                      " characters; it is cut there");
  std::swap(mesh_, scratch_);
  return true;
}

}  // namespace glimmora::posteffect
