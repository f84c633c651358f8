#pragma once
// The model entry of one converted mesh and the textures it takes, from the export configuration
// (`config.json` beside the model files):
//   `default`         the template of every entry (deep-copied: nested tables are not shared);
//   `tex_map`         mesh name → texture base name B: colour B + ".tga", normal B + "_n.tga",
//                     specular B + "_sp.tga", gloss B + "_g.tga"; a mesh it does not hold gets none;
//                     without `tex_map`, only a colour texture: the mesh's base-colour path
//                     (`material` → `pbrmetallicroughness` → `basecolortexture` → `path`) with every
//                     "./data/" removed, when given;
//   `fixed_textures`  file names copied after the mesh's own textures, not named in the entry;
//   `mesh_json_key`   a key set to "data/" + mesh name + ".json" in every entry.
// The entry sets `mesh` (the mesh path) and `texture`, `normal`, `specular`, `gloss` ("data/" + the
// file) when known, over the template's keys of those names.
#include <optional>
#include <string>
#include <vector>

#include "value/value.h"

namespace glimmora::editor::modeltool {

struct MeshTextures {
  std::optional<std::string> colour, normal, specular, gloss;
};

// A copy of the value in which every table is a new table.
value::Value DeepCopy(const value::Value& v);
// A field of a record; absent for a value that is no table.
value::Value FieldOf(const value::Value& record, std::string_view key);

MeshTextures TexturesOf(const value::Value& config, const std::string& meshName, const value::Value& mesh);
value::Value ModelEntryOf(const value::Value& config, const std::string& meshPath,
                          const std::string& meshName, const MeshTextures& textures);
// The files to copy for a mesh: colour, normal, specular, gloss (those known), then `fixed_textures`.
std::vector<std::string> TextureFilesOf(const value::Value& config, const MeshTextures& textures);

}  // namespace glimmora::editor::modeltool
