/*
 * Loads a version-2 character folder into a model: CreateResource hands over to the base model
 * node, and CreateResource2 overrides the loader that reads config.json. That loader makes the
 * skeleton node first, then a toon mesh for each entry named in the mesh-to-type table, and unites
 * the entries' boxes into the model's own. It reads `matuse`, `sequence` and `keepsource` while
 * loading, so a change to them must come before the load.
 */
#include "avatar/toon/charamodeltoonnode.h"

#include <memory>

#include "avatar/toon/meshnodetoon.h"
#include "core/json/orvel_json.h"
#include "platform/tamrixcore/metadata.h"
#include "value/table.h"

namespace glimmora::avatar::toon {
namespace {

// Copies the text, so the result does not depend on `v` staying alive; none when the value is no
// text.
std::optional<std::string> Text(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? std::optional<std::string>(*text) : std::nullopt;
}

// The box from `min` and `max` of a mesh entry's `boundingbox`; empty when either is missing.
tamrixcore::BoundingBox Box(const value::Value& v) {
  tamrixcore::BoundingBox box;
  const value::TablePtr t = v.asTable();
  const value::TablePtr min = t ? t->rawget("min").asTable() : nullptr;
  const value::TablePtr max = t ? t->rawget("max").asTable() : nullptr;
  if (!min || !max) return box;
  auto point = [](const value::Table& a) {
    // Lists count from 1, and a coordinate that is missing or no number counts as 0: {1, 2} gives
    // the point (1, 2, 0).
    return maths::vector3(static_cast<float>(a.rawget(1).asNumber().value_or(0)),
                          static_cast<float>(a.rawget(2).asNumber().value_or(0)),
                          static_cast<float>(a.rawget(3).asNumber().value_or(0)));
  };
  box.Add(point(*min));
  box.Add(point(*max));
  return box;
}

}  // namespace

bool charaModelToonNode::CreateResource(const std::string& rootpath,
                                        const std::optional<std::string>& defmaterial,
                                        tamrixcore::MemoryUsage memoryuseage) {
  // The qualified name picks the base's function; unqualified, the call would come back here
  // without end.
  return ModelNode::CreateResource(rootpath, defmaterial, memoryuseage);
}

// Without a `skeleton` table or a text `name` in it, the model gets no skeleton node and the load
// goes on.
void charaModelToonNode::MakeSkeleton(const value::Table& config, const std::string& rootpath) {
  const value::TablePtr skeleton = config.rawget("skeleton").asTable();
  if (!skeleton) return;
  const std::optional<std::string> name = Text(skeleton->rawget("name"));
  if (!name) return;
  // Stays empty when the animation has no text name; the skeleton is then made without one and not
  // played.
  std::optional<render::AnimationInfo> animation;
  if (const value::TablePtr described = skeleton->rawget("animation").asTable()) {
    if (const std::optional<std::string> file = Text(described->rawget("name")))
      animation = render::AnimationInfo{rootpath + "/" + *file, described->rawget("hasscale").truthy(),
                                        described->rawget("framecount").asNumber().value_or(0.0)};
  }
  skeletonNode = std::make_shared<render::SkeletonNode>();
  skeletonNode->SetSkeletonAndAnims(rootpath + "/" + *name, animation);
  // The model is not skinned, so its own Play does nothing: the animation starts with the load, for
  // UpdateAnimation to advance it.
  if (animation) skeletonNode->Play();
  AttachNode(*skeletonNode);
}

bool charaModelToonNode::CreateResource2(const std::string& rootpath,
                                         const std::optional<std::string>& /*defmaterial*/,
                                         tamrixcore::MemoryUsage memoryuseage,
                                         const std::optional<std::string>& /*retarget_rootpath*/) {
  const value::TablePtr config = core::LoadJsonFile(rootpath + "/" + "config.json").asTable();
  // A missing or non-numeric version is an empty optional, which compares unequal to 2.0 and so is
  // refused as well.
  if (!config || config->rawget("version").asNumber() != 2.0) return false;
  version = 2;
  tamrixcore::BoundingBox united;
  MakeSkeleton(*config, rootpath);
  const toondefined::MatUse& table = matuse ? *matuse : toondefined::matuse();
  bool loaded = true;
  const value::TablePtr meshes = config->rawget("meshes").asTable();
  for (std::int64_t i = 1; meshes && i <= meshes->length(); ++i) {
    const value::TablePtr entry = meshes->rawget(i).asTable();
    const std::optional<std::string> name = entry ? Text(entry->rawget("name")) : std::nullopt;
    // Entries without a text name or a type in the table are skipped without touching `loaded`, so
    // a folder with no matching mesh still answers true.
    if (!name) continue;
    const auto type = table.find(*name);
    if (type == table.end()) continue;
    const tamrixcore::BoundingBox box = Box(entry->rawget("boundingbox"));
    auto mesh = std::make_shared<MeshNodeToon>(*runtime_);
    mesh->SetSequence(sequence);
    if (keepsource) mesh->SetKeepSource(true);
    // Filed before SetToonShader, which can raise, so the mesh is already in `nodes` then, though
    // not yet attached. If a name comes twice, the later mesh takes the key.
    nodes[*name] = mesh;
    mesh->SetMaterialSrcType(toondefined::matsrcType::String);
    mesh->SetToonShader(type->second);
    // The empty paths leave the material to the builder's text and ask for no skeleton. If the
    // second of four meshes fails, the third and fourth are still attached, without resources, and
    // the result is false.
    if (loaded) loaded = mesh->CreateResource(rootpath + "/" + *name, "", "", "", 0, 0, memoryuseage);
    mesh->SetBindBox(box);
    // An empty box has no corners to give and is left out of the union.
    if (!box.empty) {
      united.Add(box.min);
      united.Add(box.max);
    }
    AttachNode(*mesh);
  }
  SetBindBox(united);
  return loaded;
}

// Unlike toonshader::CreateTex, which repeats the image and uses mipmaps.
tamrixcore::TexturePtr charaModelToonNode::CreateTex(const std::string& path) {
  using namespace tamrixcore;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(
      TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_BORDER, TW_CLAMP_TO_BORDER, TF_LINEAR, TF_LINEAR, path));
  texture->SetJobType(JT_SYNCHRONOUS);
  return texture->CreateResource() ? texture : nullptr;
}

}  // namespace glimmora::avatar::toon
