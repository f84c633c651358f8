/*
 * Turns the decoded scene description into texture and reflection maps, kept per top-level object
 * name. ParseConfig3 starts one walk per object not yet taken, Visit follows the children, and
 * ReadRenderer adds what each renderer contributes. The walks share `visited_`, so an object
 * counts for one entry only. GetSubMeshAndTex then serves the stored result.
 */
#include "sticker/model3d/metascene.h"

#include <algorithm>

#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "sticker/entry/package_path.h"
#include "value/table.h"

namespace glimmora::sticker::model3d {
namespace {

const std::string* Text(const value::Table& t, const char* key) {
  return t.rawget(key).asString();
}

// A text member that is present and not empty.
const std::string* Filled(const value::Table& t, const char* key) {
  const std::string* text = Text(t, key);
  return text && !text->empty() ? text : nullptr;
}

// `meshrenderer`, else `skinnedmeshrenderer`.
value::TablePtr RendererOf(const value::Table& object) {
  if (value::TablePtr renderer = object.rawget("meshrenderer").asTable()) return renderer;
  return object.rawget("skinnedmeshrenderer").asTable();
}

// The mesh asset name without its extension (the last four characters), or none.
std::optional<std::string> MeshName(const value::Table& renderer) {
  // "head.fbx" gives "head"; a name of four characters or fewer gives an empty string, which still
  // counts as present.
  const std::string* mesh = Text(renderer, "mesh");
  if (!mesh) mesh = Text(renderer, "skinnedmesh");
  if (!mesh) return std::nullopt;
  return mesh->substr(0, mesh->size() > 4 ? mesh->size() - 4 : 0);
}

// "body:0" becomes "body_0", the form used as key in both maps.
std::string SubMeshKey(std::string submesh) {
  std::replace(submesh.begin(), submesh.end(), ':', '_');
  return submesh;
}

bool IsExtraLightingShader(const value::Table& material) {
  const std::string* shader = Text(material, "shader");
  return shader && (*shader == kExtraLightingOpaqueShader || *shader == kExtraLightingTransparentShader);
}

}  // namespace

bool metascene::ParseConfig3(const value::Value& description, const ParseParameters& parameters,
                             const std::vector<std::string>& /*names*/) {
  // Kept even when the parse fails; a failure also leaves the maps of an earlier parse in place.
  config = description;
  const value::TablePtr root = description.asTable();
  const value::TablePtr objects = root ? root->rawget("gameobject").asTable() : nullptr;
  if (!objects) {
    core::ERROR("metascene:ParseConfig3PARSE ERROR");
    return false;
  }
  folder_ = parameters.folder;
  models_.emplace();
  const std::size_t count = objects->length();
  visited_.assign(count, false);
  // `index` counts from 0 and table entries from 1, so the walk begins with index 1, stored under
  // key 2.
  for (std::size_t index = 1; index < count; ++index) {
    if (visited_[index]) continue;
    SceneMaps maps;
    Visit(*objects, index, maps);
    const value::TablePtr object = objects->rawget(static_cast<std::int64_t>(index + 1)).asTable();
    const std::string* name = object ? Text(*object, "name") : nullptr;
    // An unnamed object's maps are dropped, though its descendants stay taken. Of two entries with
    // the same name, the later replaces the earlier.
    if (name) (*models_)[*name] = std::move(maps);
  }
  return true;
}

// Depth first, each object before its children and the children in their order; kept on a stack of
// its own, so that a long chain of children cannot exhaust the call stack.
void metascene::Visit(const value::Table& objects, std::size_t first, SceneMaps& into) {
  std::vector<std::size_t> pending{first};
  while (!pending.empty()) {
    const std::size_t index = pending.back();
    pending.pop_back();
    // Drops indexes beyond the list and objects already taken, which also ends a walk whose
    // children form a cycle.
    if (index >= visited_.size() || visited_[index]) continue;
    const value::TablePtr object = objects.rawget(static_cast<std::int64_t>(index + 1)).asTable();
    if (object) ReadRenderer(*object, into);
    visited_[index] = true;
    const value::TablePtr children = object ? object->rawget("children").asTable() : nullptr;
    if (!children) continue;
    // Pushed last to first because the stack pops the newest: children 4 and 7 go in as 7, 4, so 4
    // and its subtree are read before 7.
    for (auto i = static_cast<std::int64_t>(children->length()); i >= 1; --i) {
      // Children are named by their index from 0, the same count as `visited_`; negative or
      // non-integer entries are skipped.
      const std::optional<std::int64_t> child = children->rawget(i).asInteger();
      if (child && *child >= 0) pending.push_back(static_cast<std::size_t>(*child));
    }
  }
}

void metascene::ReadRenderer(const value::Table& object, SceneMaps& into) const {
  const value::TablePtr renderer = RendererOf(object);
  const value::TablePtr material = renderer ? renderer->rawget("materialdef").asTable() : nullptr;
  // The mesh name only has to be present; the key comes from `submesh`.
  if (!material || !MeshName(*renderer) || !Text(*renderer, "submesh")) return;
  const std::optional<std::string> colour = SceneFile(material->rawget("diffusemap"));
  // Without a colour map the sub-mesh gets no reflection record either.
  if (!colour) return;
  const std::string key = SubMeshKey(*Text(*renderer, "submesh"));
  into.textures[key] = *colour;
  const std::optional<std::string> reflection =
      Filled(*material, "reflectionmap") ? SceneFile(material->rawget("reflectionmap")) : std::nullopt;
  // Only the reflection file is checked for existence here; when it is missing, the colour map
  // recorded above stays.
  if (!reflection || !files_->isFileExist(*reflection)) return;
  ReflectionRecord record{*reflection, material->rawget("reflectionfactor").asNumber().value_or(1.0), {}};
  // The extra lighting needs both maps and one of the two shader ids; otherwise the record stays a
  // plain reflection with its factor, 1.0 by default.
  if (Filled(*material, "emissivemap") && Filled(*material, "bumpmap") && IsExtraLightingShader(*material)) {
    auto bump = SceneFile(material->rawget("bumpmap"));
    auto emissive = SceneFile(material->rawget("emissivemap"));
    if (bump && emissive) record.specshader = SpecShader{*bump, *emissive};
  }
  into.reflections[key] = std::move(record);
}

std::optional<std::string> metascene::SceneFile(const value::Value& name) const {
  const std::string* text = name.asString();
  if (!text) return std::nullopt;
  return PackageFile(*files_, folder_, "_metascene/" + *text);
}

// Hands out a copy, so a caller's changes do not reach the stored maps.
std::optional<SceneMaps> metascene::GetSubMeshAndTex(std::string_view name) const {
  if (!models_) return std::nullopt;
  const auto found = models_->find(name);
  if (found == models_->end()) return std::nullopt;
  return found->second;
}

}  // namespace glimmora::sticker::model3d
