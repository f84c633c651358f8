/*
 * Builds the scene nodes of a model from what ReadModelFolder returns. CreateResource routes by
 * version, and the loaders here meet in LoadFolder, which makes the shared skeleton before any
 * mesh because LoadMesh binds skins to it. Each mesh is stored in `nodes` under its entry name,
 * and the later setters walk that map. The keepsource flag is read only while meshes are made, so
 * it has to be set before loading.
 */
#include "render/model/model_node.h"

#include <algorithm>

#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::render {
namespace {

// Asks the current runtime's engine on each call and caches nothing, so the engine must be
// available before textures are pushed.
int Slot(tamrixcore::ParameterSlotKind kind, std::string_view name) {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(kind, name);
}

// The retarget folder's skeleton and its one animation, read as the second layout reads them.
std::optional<std::pair<std::string, AnimationInfo>> RetargetSource(const std::string& root) {
  // The whole folder is parsed, meshes included, so a bad mesh entry there also means no source. A
  // first-layout folder gives none because its skeletonPath is never set.
  auto folder = ReadModelFolder(root);
  if (!folder || !folder->skeletonPath) return std::nullopt;
  AnimationInfo info;
  if (folder->animation)
    info = *folder->animation;
  else if (folder->animations && !folder->animations->empty())
    info = folder->animations->front();
  return std::make_pair(*folder->skeletonPath, info);
}

}  // namespace

ModelNode::ModelNode() {
  SetName("ModelNode");
  // The cast gives null if the created component is of another type, which is why later uses test
  // bindbox.
  bindbox = std::dynamic_pointer_cast<tamrixcore::BindComponent>(CreateComponent(tamrixcore::CT_BIND));
}

bool ModelNode::CreateResource(const std::string& rootpath, const std::optional<std::string>& defmaterial,
                               tamrixcore::MemoryUsage memoryuseage,
                               const std::optional<std::string>& retarget_rootpath) {
  // Read here only to choose the loader; LoadFolder reads the file again. This lets an override of
  // CreateResource2 take over version 2 without touching the other layouts.
  value::TablePtr config = core::LoadJsonFile(rootpath + "/" + "config.json").asTable();
  if (!config) return false;
  if (config->rawget("version").asNumber() == 2.0)
    return CreateResource2(rootpath, defmaterial, memoryuseage, retarget_rootpath);
  return LoadFolder(rootpath, defmaterial, memoryuseage, retarget_rootpath);
}

bool ModelNode::CreateResource2(const std::string& rootpath, const std::optional<std::string>& defmaterial,
                                tamrixcore::MemoryUsage memoryuseage,
                                const std::optional<std::string>& retarget_rootpath) {
  return LoadFolder(rootpath, defmaterial, memoryuseage, retarget_rootpath);
}

bool ModelNode::LoadFolder(const std::string& rootpath, const std::optional<std::string>& defmaterial,
                           tamrixcore::MemoryUsage memoryuseage,
                           const std::optional<std::string>& retarget_rootpath) {
  auto folder = ReadModelFolder(rootpath);
  if (!folder) return false;
  // `version` is not assigned for the first layout, so on a fresh node SkeletonPlays stays false
  // and playback goes to the meshes.
  if (folder->version != 1) {
    version = folder->version;
    if (folder->skeletonPath) MakeSharedSkeleton(*folder, retarget_rootpath);
  }
  tamrixcore::BoundingBox box;
  bool loaded = true;
  for (const ModelMeshEntry& entry : folder->meshes) {
    const std::string material = ChooseMaterial(*folder, entry, defmaterial);
    // One skinned entry is enough to open the animation calls for the whole model; nothing here
    // clears the flag again.
    if (IsSkinnedEntry(*folder, entry)) isSkined = true;
    // LoadMesh stands on the left of && so that it runs for every entry, even after a failure. In
    // the other order the remaining meshes would be missing from `nodes` and from the model's box.
    loaded = LoadMesh(*folder, entry, material, memoryuseage, loaded, box) && loaded;
  }
  if (folder->version == 3) {
    for (std::size_t i = 0; i < folder->meshes.size(); ++i) {
      core::LOG("CREATE RESOURCE 3");
      if (folder->outline) core::LOG(folder->outline->material);
    }
  }
  // The joined box of the entries is set even when some mesh failed to load.
  if (bindbox) bindbox->SetBindBox(box);
  return loaded;
}

// folder.skeletonPath must be set, as it is dereferenced unchecked; LoadFolder tests it first.
void ModelNode::MakeSharedSkeleton(const ModelFolder& folder,
                                   const std::optional<std::string>& retarget_rootpath) {
  skeletonNode = std::make_shared<SkeletonNode>();
  if (retarget_rootpath) {
    auto source = RetargetSource(*retarget_rootpath);
    AnimationInfo own = folder.animation.value_or(AnimationInfo{});
    if (folder.animations && !folder.animations->empty()) own = folder.animations->front();
    // The folder's flag replaces the animation's own, because the third layout keeps scale on the
    // skeleton record.
    own.hasscale = folder.hasScale;
    if (source)
      skeletonNode->SetRetargetSkeletonAndAnims(*folder.skeletonPath, own, source->first, source->second);
  } else if (folder.version == 2) {
    skeletonNode->SetSkeletonAndAnims(*folder.skeletonPath, folder.animation);
  } else {
    skeletonNode->SetSkeletonAndAnims2(*folder.skeletonPath, folder.animations, folder.hasScale);
  }
  AttachNode(*skeletonNode);
}

bool ModelNode::LoadMesh(const ModelFolder& folder, const ModelMeshEntry& entry, const std::string& material,
                         tamrixcore::MemoryUsage mu, bool loadedSoFar, tamrixcore::BoundingBox& box) {
  auto mesh = std::make_shared<MeshNode>();
  mesh->SetSequence(sequence);
  if (keepsource) mesh->SetKeepSource(true);
  PushTextures(*mesh, entry);
  // Entries that share a name share a key: the later mesh takes the place of the earlier, and
  // lookups and setters then reach only the later one.
  nodes[entry.name] = mesh;
  bool loaded = loadedSoFar;
  // Once an entry has failed, later meshes still get their textures, box and place in the tree,
  // but their resources are not created.
  if (loadedSoFar) {
    // The first layout hands over the entry's own skeleton and key frames, with the scale flag
    // turned round: an entry with hasscale passes 0, one without passes 1. The later layouts pass
    // empty names because the shared skeleton does that work.
    if (folder.version == 1)
      loaded =
          mesh->CreateResource(entry.path, material, entry.skeleton.value_or(""),
                               entry.animation.value_or(""), entry.framecount, entry.hasscale ? 0 : 1, mu);
    else
      loaded = mesh->CreateResource(entry.path, material, "", "", 0, 0, mu, entry.outline);
  }
  if (folder.version != 1 && entry.reflection)
    mesh->SetParameter(Slot(tamrixcore::UNIFORM, "UNIFORM_REFFACTOR"), value::Value::number(1.0));
  mesh->SetBindBox(entry.box);
  if (!entry.box.empty) {
    box.Add(entry.box.min);
    box.Add(entry.box.max);
  }
  // The first layout needs a loaded mesh, whose own skeleton drives the skin; the others use the
  // shared one and do not wait for loading. The scale flag comes from the same place
  // ChooseMaterial reads it, so skin and material agree.
  if (entry.maxbonecnt) {
    if (folder.version == 1 && loaded && mesh->skeleton)
      Skin(*mesh, mesh->skeleton, entry.hasscale);
    else if (folder.version != 1 && skeletonNode)
      Skin(*mesh, skeletonNode->skeleton, folder.hasScale);
  }
  AttachNode(*mesh);
  return loaded;
}

// A metallic-roughness entry gets its normal and base colour twice, under the plain slot names and
// under its own. Absent paths push nothing.
void ModelNode::PushTextures(MeshNode& mesh, const ModelMeshEntry& entry) {
  auto push = [&](const char* slot, const std::optional<std::string>& path,
                  std::optional<tamrixcore::TextureWrap> wrap = std::nullopt) {
    if (path) mesh.PushTextureMetadata(Slot(tamrixcore::UNIFORM, slot), *path, wrap);
  };
  push("TEXTURE_DIFFUSE", entry.basecolor);
  push("TEXTURE_BUMP", entry.normal);
  if (entry.reflection) {
    push("TEXTURE_REFLECTION", entry.reflection, tamrixcore::TW_MIRRORED_REPEAT);
    // The returned number is dropped; LoadMesh asks for the same name again when it sets the
    // factor to 1.
    Slot(tamrixcore::UNIFORM, "UNIFORM_REFFACTOR");
  }
  if (entry.isPbr()) {
    push("TEXTURE_AMR", entry.metallicroughness);
    push("TEXTURE_NORMAL", entry.normal);
    push("TEXTURE_ALDEBO", entry.basecolor);
  }
}

void ModelNode::Skin(MeshNode& mesh, const std::shared_ptr<tamrixcore::SkeletonComponent>& skeleton,
                     bool hasScale) {
  auto skin = std::dynamic_pointer_cast<tamrixcore::SkinComponent>(mesh.CreateComponent(tamrixcore::CT_SKIN));
  if (!skin) return;
  // Scale flag and skeleton are both given before Awake, so the component wakes with its setup
  // complete.
  skin->SetHasScale(hasScale);
  skin->SetSkeletonComponent(skeleton);
  skin->Awake();
  skincoms.push_back(skin);
}

// The key is the entry's name as written in the config, not the full path of the mesh file.
std::shared_ptr<MeshNode> ModelNode::GetMeshNode(const std::string& meshPath) const {
  auto it = nodes.find(meshPath);
  return it == nodes.end() ? nullptr : it->second;
}

void ModelNode::SetSequence(int s) {
  // Kept as well as forwarded, so meshes loaded afterwards start with the same sequence.
  sequence = s;
  for (const auto& [name, mesh] : nodes) mesh->SetSequence(s);
}

void ModelNode::SetShow(bool isshow) {
  if (isshow == isShow) return;
  isShow = isshow;
  for (const auto& [name, mesh] : nodes) mesh->SetShow(isshow);
}

void ModelNode::SetShadowCaster(bool iscaster) {
  // isCaster starts unset, so the first call reaches the meshes even with false. SetShow differs:
  // isShow starts true, and a first SetShow(true) does nothing.
  if (isCaster == iscaster) return;
  isCaster = iscaster;
  for (const auto& [name, mesh] : nodes) mesh->SetShadowCaster(iscaster);
}

// The value is not stored, so a mesh made later does not receive it.
void ModelNode::SetParameter(int slot, const value::Value& value) {
  for (const auto& [name, mesh] : nodes) mesh->SetParameter(slot, value);
}

void ModelNode::SetBindBox(const tamrixcore::BoundingBox& aabb) {
  // Replaces the joined box from loading; the boxes of the single meshes stay as they are.
  if (bindbox) bindbox->SetBindBox(aabb);
}

tamrixcore::BoundingBox ModelNode::GetBindBox() const {
  return bindbox ? bindbox->GetBindBox() : tamrixcore::BoundingBox{};
}

void ModelNode::RigidBodyComponent(tamrixcore::CollisionShapeType shape, double mass) {
  // Needs at least one mesh, and does nothing once `rigid` is set.
  if (nodes.empty() || rigid) return;
  tamrixcore::CollisionShape collision;
  const maths::vector3 half = bindbox ? bindbox->GetOriginalBindBox().HalfExtent() : maths::vector3(0.0f);
  if (shape == tamrixcore::CST_BOX) {
    collision.type = tamrixcore::CST_BOX;
    collision.halfExtent = half;
  } else if (shape == tamrixcore::CST_SPHERE) {
    collision.type = tamrixcore::CST_SPHERE;
    // The largest half extent is the radius: (1, 2, 0.5) gives 2. The sphere reaches the farthest
    // faces of the box but not necessarily its corners.
    collision.radius = std::max({half.x, half.y, half.z});
  } else if (shape == tamrixcore::CST_MESH) {
    // The shape takes one vertex and one index stream, so a model of several meshes is refused
    // with a log line.
    if (nodes.size() > 1) {
      corelib::LogError("Physic component only support one mesh node model!");
      return;
    }
    collision.type = tamrixcore::CST_MESH;
    collision.vertices = nodes.begin()->second->GetVertexStream();
    collision.indices = nodes.begin()->second->GetIndexStream();
  }
  TransNode::RigidBodyComponent(collision, mass);
}

}  // namespace glimmora::render
