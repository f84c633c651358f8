/*
 * Turns a folder's config.json into a ModelFolder value and then works out from that value how a
 * mesh is to be drawn. ReadModelFolder settles the layout number first, since the entry and
 * skeleton readers branch on it, and reads the folder's outline before the entries, which inherit
 * it. One unreadable mesh entry discards the whole result, so a caller gets a complete folder or
 * none. IsSkinnedEntry and ChooseMaterial leave that result unchanged; material paths come from
 * the shared defaults table.
 */
#include "render/model/model_folder.h"

#include <cmath>

#include "core/json/orvel_json.h"
#include "platform/corelib/log.h"
#include "render/defaults/defined.h"
#include "value/bound_value.h"

namespace glimmora::render {
namespace {

void Error(const std::string& text) {
  corelib::LogError("model folder: " + text);
}

// A missing key or a value that is not a string gives an empty string, with nothing logged.
std::string Default(const char* key) {
  const value::Value value = defiend()->rawget(key);
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

// The first "%d" takes the number, the first "%s" the text.
std::string Fill(std::string pattern, long long number, const std::string& text) {
  // The placeholders may stand in either order, and one that is absent is skipped. "skin_%d%s.mat"
  // with 40 and "_t" becomes "skin_40_t.mat".
  if (auto at = pattern.find("%d"); at != std::string::npos) pattern.replace(at, 2, std::to_string(number));
  if (auto at = pattern.find("%s"); at != std::string::npos) pattern.replace(at, 2, text);
  return pattern;
}

// The result is a copy, so it outlives the temporary Value it came from. An empty string still
// counts as a value; only a non-string gives none.
std::optional<std::string> Text(const value::Value& v) {
  const std::string* s = v.asString();
  return s ? std::optional<std::string>(*s) : std::nullopt;
}

// The `path` of a texture record, made full.
std::optional<std::string> TexturePath(const value::Table& material, const char* key,
                                       const std::string& root) {
  // A missing record or path is not an error: it gives none, and PushTextures later leaves that
  // slot alone.
  value::TablePtr texture = material.rawget(key).asTable();
  auto path = texture ? Text(texture->rawget("path")) : std::nullopt;  // Text copies
  return path ? std::optional<std::string>(root + "/" + *path) : std::nullopt;
}

// Both corners must be tables. A coordinate that is missing or not a number becomes 0, so a corner
// of [2, 5] is read as (2, 5, 0).
std::optional<tamrixcore::BoundingBox> Box(const value::Value& v) {
  value::TablePtr t = v.asTable();
  value::TablePtr min = t ? t->rawget("min").asTable() : nullptr;
  value::TablePtr max = t ? t->rawget("max").asTable() : nullptr;
  if (!min || !max) return std::nullopt;
  auto vec = [](const value::Table& a) {
    return maths::vector3(static_cast<float>(a.rawget(1).asNumber().value_or(0)),
                          static_cast<float>(a.rawget(2).asNumber().value_or(0)),
                          static_cast<float>(a.rawget(3).asNumber().value_or(0)));
  };
  tamrixcore::BoundingBox box;
  box.Add(vec(*min));
  box.Add(vec(*max));
  return box;
}

// Only the name is required; a missing scale flag reads as false and a missing frame count as 0.
std::optional<AnimationInfo> Animation(const value::Value& v, const std::string& root) {
  value::TablePtr t = v.asTable();
  auto name = t ? Text(t->rawget("name")) : std::nullopt;
  if (!name) return std::nullopt;
  return AnimationInfo{root + "/" + *name, t->rawget("hasscale").truthy(),
                       t->rawget("framecount").asNumber().value_or(0.0)};
}

// folder.version must already be set, and folder.outline too for the later layouts, because both
// are consulted here.
std::optional<ModelMeshEntry> Entry(const value::Table& t, const ModelFolder& folder,
                                    const std::string& root) {
  ModelMeshEntry e;
  auto name = Text(t.rawget("name"));
  value::TablePtr material = t.rawget("material").asTable();
  auto box = Box(t.rawget("boundingbox"));
  // The material only has to be a table; it may be empty, which leaves an opaque entry without
  // textures.
  if (!name || !material || !box) {
    Error("a mesh entry of " + root + " lacks its name, material or boundingbox");
    return std::nullopt;
  }
  e.name = *name;
  e.path = root + "/" + *name;
  e.box = *box;
  e.alphamode = value::Bound<int>::From(material->rawget("alphamode")).value_or(MT_OPAQUE);
  e.normal = TexturePath(*material, "normaltexture", root);
  // isPbr looks at the metallic-roughness path alone, so a record that names just a base colour
  // leaves the entry on the plain materials.
  if (value::TablePtr pbr = material->rawget("pbrmetallicroughness").asTable()) {
    e.basecolor = TexturePath(*pbr, "basecolortexture", root);
    e.metallicroughness = TexturePath(*pbr, "metallicroughnesstexture", root);
  }
  // The first layout never gets a reflection path, so the reflection rule of ChooseMaterial cannot
  // apply to it.
  if (folder.version != 1) e.reflection = TexturePath(*material, "reflectiontexture", root);
  // Left unset rather than 0 when absent, because in the later layouts its mere presence marks the
  // entry as skinned.
  if (auto frames = t.rawget("maxbonecnt").asNumber()) e.maxbonecnt = frames;
  if (folder.version == 1) {
    if (auto a = Text(t.rawget("animation"))) e.animation = root + "/" + *a;
    if (auto s = Text(t.rawget("skeleton"))) e.skeleton = root + "/" + *s;
    e.framecount = t.rawget("framecount").asNumber().value_or(0.0);
    e.hasscale = t.rawget("hasscale").truthy();
  } else {
    // The test is for the key, not its content: an entry that has the member never falls back to
    // the folder's outline.
    e.outline = t.has("outline") ? OutlineDescription::FromValue(t.rawget("outline")) : folder.outline;
  }
  return e;
}

// The shared skeleton of the second and third layouts.
void ReadSkeleton(const value::Table& config, ModelFolder& folder, const std::string& root) {
  value::TablePtr skeleton = config.rawget("skeleton").asTable();
  // Recorded before the early returns, so it can be true while skeletonPath stays unset, for
  // example when the member is not a table.
  folder.hasSkeletonMember = config.has("skeleton");
  if (!skeleton) return;
  auto name = Text(skeleton->rawget("name"));
  if (!name || (folder.version == 2 && name->empty())) return;
  folder.skeletonPath = root + "/" + *name;
  if (folder.version == 2) {
    folder.animation = Animation(skeleton->rawget("animation"), root);
    // In version 2 the scale flag follows the animation, and a skeleton without a readable
    // animation counts as scaled.
    folder.hasScale = folder.animation ? folder.animation->hasscale : true;
    return;
  }
  if (value::TablePtr list = skeleton->rawget("animation").asTable()) {
    // Created before the loop so that a list with no readable animation stays distinct from no
    // list at all. Unreadable items are skipped, unlike mesh entries.
    folder.animations.emplace();
    for (std::int64_t i = 1; i <= static_cast<std::int64_t>(list->length()); ++i)
      if (auto a = Animation(list->rawget(i), root)) folder.animations->push_back(*a);
    // Here the flag comes from the skeleton's own `scale` record, not from the animations. With a
    // list but no such record it is false; without a list it is true.
    value::TablePtr scale = skeleton->rawget("scale").asTable();
    folder.hasScale = scale && scale->rawget("hasscale").truthy();
  } else {
    folder.hasScale = true;
  }
}

// Whether `more` entries still fit the folder's bound (logged when they do not).
bool RoomFor(std::int64_t more, const ModelFolder& folder, const std::string& root) {
  // Entries already read count too, since the first layout may spread them over several lists.
  // With 250 read, 6 more make 256 and fit, while 7 more are refused.
  const auto count = static_cast<std::int64_t>(folder.meshes.size()) + more;
  if (count <= kMostModelMeshes) return true;
  Error(root + "/config.json names " + std::to_string(count) + " meshes, more than " +
        std::to_string(kMostModelMeshes));
  return false;
}

// Stops at the first bad entry but keeps the earlier ones in folder.meshes, so the caller must
// drop the folder on false. An empty list succeeds.
bool ReadEntries(const value::Value& list, ModelFolder& folder, const std::string& root) {
  value::TablePtr t = list.asTable();
  if (!t) return false;
  for (std::int64_t i = 1; i <= static_cast<std::int64_t>(t->length()); ++i) {
    value::TablePtr entry = t->rawget(i).asTable();
    auto e = entry ? Entry(*entry, folder, root) : std::nullopt;
    if (!e) return false;
    folder.meshes.push_back(std::move(*e));
  }
  return true;
}

}  // namespace

std::optional<ModelFolder> ReadModelFolder(const std::string& rootpath, FirstLayoutLists lists) {
  value::TablePtr config = core::LoadJsonFile(rootpath + "/" + "config.json").asTable();
  if (!config) return std::nullopt;
  ModelFolder folder;
  const auto version = config->rawget("version").asNumber();
  // A missing version compares unequal to every number and so falls to the first layout, as does
  // 2.5.
  folder.version = version == 2.0 ? 2 : (version == 3.0 || version == 4.0) ? 3 : 1;
  if (folder.version == 1 && lists == FirstLayoutLists::MeshesOnly) {
    const value::TablePtr meshes = config->rawget("meshes").asTable();
    if (meshes && !RoomFor(meshes->length(), folder, rootpath)) return std::nullopt;
    // Having no `meshes` member at all is accepted here and gives a folder without meshes; a
    // member that is not a list fails the read.
    if (config->has("meshes") && !ReadEntries(config->rawget("meshes"), folder, rootpath))
      return std::nullopt;
    return folder;
  }
  if (folder.version == 1) {
    // Every member that holds an array of entries is loaded, in the file's order.
    for (const auto& [key, value] : *config) {
      value::TablePtr list = value.asTable();
      if (list && !RoomFor(list->length(), folder, rootpath)) return std::nullopt;
      // Tables of length zero are passed over, so they do not fail the read. A longer list must
      // consist of readable entries throughout.
      if (list && list->length() > 0 && !ReadEntries(value, folder, rootpath)) return std::nullopt;
    }
    return folder;
  }
  if (config->has("outline")) folder.outline = OutlineDescription::FromValue(config->rawget("outline"));
  ReadSkeleton(*config, folder, rootpath);
  const value::TablePtr meshes = config->rawget("meshes").asTable();
  if (meshes && !RoomFor(meshes->length(), folder, rootpath)) return std::nullopt;
  // Unlike the first layout, a missing `meshes` member is a failure here.
  if (!ReadEntries(config->rawget("meshes"), folder, rootpath)) {
    Error(rootpath + "/config.json has no readable meshes");
    return std::nullopt;
  }
  return folder;
}

bool IsSkinnedEntry(const ModelFolder& folder, const ModelMeshEntry& entry) {
  if (folder.version == 1) return entry.animation.has_value();
  return folder.hasSkeletonMember && entry.maxbonecnt.has_value();
}

// Later rules overwrite earlier ones, so defmaterial survives only for an entry that is neither
// metallic-roughness, skinned nor reflective.
std::string ChooseMaterial(const ModelFolder& folder, const ModelMeshEntry& entry,
                           const std::optional<std::string>& defmaterial) {
  std::string material = defmaterial ? *defmaterial : Default("model_simple_material_path");
  if (entry.isPbr()) material = Default("model_pbr_material_path");
  if (IsSkinnedEntry(folder, entry)) {
    const bool scale = folder.version == 1 ? entry.hasscale : folder.hasScale;
    const char* key = entry.isPbr()
                          ? (scale ? "model_pbr_matrix_material_path" : "model_pbr_dual_material_path")
                          : (scale ? "model_matrix_material_path" : "model_dual_material_path");
    // The count can be absent in the first layout, where an animation alone makes an entry
    // skinned; it is then filled in as 0. A transparent entry with 40 bones puts 40 and "_t" into
    // the pattern.
    const auto bones = static_cast<long long>(std::llround(entry.maxbonecnt.value_or(0.0)));
    material = Fill(Default(key), bones, entry.alphamode == MT_TRANSPARENT ? "_t" : "");
  }
  // Comes last, so even a skinned entry takes this material, and its path is used without filling
  // placeholders.
  if (entry.reflection) material = Default("model_reflection_path");
  return material;
}

}  // namespace glimmora::render
