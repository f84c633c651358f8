#pragma once
// What the glyph effect draws, kept up to date from its three texts and the view size: the character
// map (from the mapping), the layout items (from the setting), the lines (from the text) and the
// mesh built from them. Each text is decoded only when it differs from the one seen last; the mesh is
// rebuilt only when one of them, or the view size, changed.
//
// Faults keep what was there: a mapping or setting that does not decode, or lacks a key, is logged
// and the previous one stays; a rebuild whose expressions yield no value is logged and the previous
// mesh stays; text beyond kMaxGlyphQuads characters is cut there and logged.
#include <optional>
#include <string>

#include "posteffect/glyph/glyph_layout.h"
#include "value/value.h"

namespace glimmora::posteffect {

class GlyphContent {
 public:
  // True when the mesh was rebuilt.
  bool Update(const value::Value& mapping, const value::Value& setting, const value::Value& text,
              maths::vector2 view);
  // The next Update rebuilds (a new view size).
  void Invalidate() { refresh_ = true; }

  const GlyphMesh& Mesh() const { return mesh_; }
  const GlyphMapping& Mapping() const { return mapping_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  void UpdateMapping(const value::Value& field);
  void UpdateSetting(const value::Value& field);
  void UpdateText(const value::Value& field);
  bool Rebuild(maths::vector2 view);

  std::optional<std::string> lastMapping_, lastSetting_, lastText_;
  GlyphMapping mapping_;
  std::vector<GlyphLayoutItem> items_;
  std::vector<std::string> lines_;
  GlyphMesh mesh_;
  GlyphMesh scratch_;  // the next mesh is built here, so that a failed build keeps mesh_
  bool refresh_ = false;
};

}  // namespace glimmora::posteffect
