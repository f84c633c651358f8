/*
 * Turns the export configuration and one mesh record into a model entry and a list of files to
 * copy. TexturesOf picks the texture names first; ModelEntryOf and TextureFilesOf both take that
 * result, so the entry and the copied files agree. Fields are read through FieldOf, which lets a
 * missing or wrongly typed field pass as absent.
 */
#include "editor/modeltool/model_entry.h"

#include "editor/modeltool/names.h"
#include "value/table.h"

namespace glimmora::editor::modeltool {

// Recurses into table values, while keys are taken as they are. The value must contain no cycle.
value::Value DeepCopy(const value::Value& v) {
  const value::TablePtr table = v.asTable();
  if (!table) return v;
  value::TablePtr copy = value::Table::Make();
  for (const auto& [key, item] : *table) copy->rawset(key, DeepCopy(item));
  return value::Value(copy);
}

value::Value FieldOf(const value::Value& record, std::string_view key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key) : value::Value();
}

MeshTextures TexturesOf(const value::Value& config, const std::string& meshName, const value::Value& mesh) {
  MeshTextures out;
  const value::Value map = FieldOf(config, "tex_map");
  if (map.asTable()) {
    if (const std::string* base = FieldOf(map, meshName).asString()) {
      out.colour = *base + ".tga";
      out.normal = *base + "_n.tga";
      out.specular = *base + "_sp.tga";
      out.gloss = *base + "_g.tga";
    }
    return out;
  }
  // A gap at any step of this chain passes an absent value on, so the colour simply stays unset.
  const value::Value path = FieldOf(
      FieldOf(FieldOf(FieldOf(mesh, "material"), "pbrmetallicroughness"), "basecolortexture"), "path");
  if (const std::string* colour = path.asString()) out.colour = RemoveAll(*colour, "./data/");
  return out;
}

// The template is copied before anything is written, so one mesh's fields never reach the next
// entry. Textures are set last and win over a `mesh_json_key` of the same name.
value::Value ModelEntryOf(const value::Value& config, const std::string& meshPath,
                          const std::string& meshName, const MeshTextures& textures) {
  value::TablePtr entry = DeepCopy(FieldOf(config, "default")).asTable();
  if (!entry) entry = value::Table::Make();
  entry->rawset("mesh", value::Value(meshPath));
  if (const std::string* key = FieldOf(config, "mesh_json_key").asString())
    entry->rawset(*key, value::Value("data/" + meshName + ".json"));
  const std::pair<const char*, const std::optional<std::string>*> named[] = {{"texture", &textures.colour},
                                                                             {"normal", &textures.normal},
                                                                             {"specular", &textures.specular},
                                                                             {"gloss", &textures.gloss}};
  for (const auto& [key, file] : named)
    if (*file) entry->rawset(key, value::Value("data/" + **file));
  return value::Value(entry);
}

// Names come without the "data/" prefix of the entry, because the caller puts its own source
// folder before them.
std::vector<std::string> TextureFilesOf(const value::Value& config, const MeshTextures& textures) {
  std::vector<std::string> files;
  for (const std::optional<std::string>* file :
       {&textures.colour, &textures.normal, &textures.specular, &textures.gloss})
    if (*file) files.push_back(**file);
  if (const value::TablePtr fixed = FieldOf(config, "fixed_textures").asTable())
    for (std::int64_t i = 1; i <= fixed->length(); ++i)
      if (const std::string* file = fixed->at(i).asString()) files.push_back(*file);
  return files;
}

}  // namespace glimmora::editor::modeltool
