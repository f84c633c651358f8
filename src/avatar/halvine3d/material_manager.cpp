/*
 * Applies a material record to a mesh node. Register hooks the manager to three events: two only
 * store what they carry, and the third runs AssignMaterial, which lets a creator set the node up
 * and then adds the record's textures and uniforms. Both of those name their target by "Slot",
 * which SlotFor turns into the material system's number. A faulty entry is skipped, and the
 * remaining ones are still applied.
 */
#include "avatar/halvine3d/material_manager.h"

#include <optional>

#include "avatar/halvine3d/defined.h"
#include "avatar/halvine3d/event_payload.h"
#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/utility.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::avatar::halvine3d {
namespace {

constexpr EventId kRootPath = VocabularyEvent(Event::ON_RESOURCE_ROOTPATH);
constexpr EventId kModelList = VocabularyEvent(Event::ON_RESOURCE_MODEL_LIST);
constexpr EventId kCreateMaterial = VocabularyEvent(Event::ON_CREATE_MATERIAL);

// Anything but a string reads as "", so callers test for an empty name and not for a missing one.
std::string TextOf(const value::Value& v) {
  const std::string* text = v.asString();
  return text ? *text : std::string();
}

// The vector of 1 to 4 numbers; absent for any other list.
value::Value VectorOf(const value::Value& list) {
  // {0.5, 1} becomes a vector2 of 0.5 and 1. An empty list, a list of five, or one entry that does
  // not read as a number makes the whole result absent; no shorter vector is made from the good
  // entries.
  const value::TablePtr numbers = list.asTable();
  const std::int64_t n = numbers ? numbers->length() : 0;
  if (n < 1 || n > 4) return value::Value();
  float v[4] = {};
  for (std::int64_t i = 0; i < n; ++i) {
    const std::optional<double> x = numbers->rawget(i + 1).asNumber();
    if (!x) return value::Value();
    v[i] = static_cast<float>(*x);
  }
  switch (n) {
    case 1:
      return value::Value(maths::vector1(v[0]));
    case 2:
      return value::Value(maths::vector2(v[0], v[1]));
    case 3:
      return value::Value(maths::vector3(v[0], v[1], v[2]));
    default:
      return value::Value(maths::vector4(v[0], v[1], v[2], v[3]));
  }
}

}  // namespace

void MaterialManager::Register(EventObserver& observer) {
  observer.Register(kRootPath, CreateInovation(this, [](MaterialManager* self, const value::Values& p) {
                      self->rootPath_ = EventPayload(p).Text(0);
                    }));
  observer.Register(kModelList, CreateInovation(this, [](MaterialManager* self, const value::Values& p) {
                      self->modelList_ = EventPayload(p).At(0);
                    }));
  // This event carries one packed list at position 0: the mesh node, the material record and a
  // text for the creator.
  observer.Register(kCreateMaterial, CreateInovation(this, [](MaterialManager* self, const value::Values& p) {
                      self->AssignMaterial(EventPayload(p).At(0));
                    }));
}

std::string_view MaterialManager::GetMaterialCreator(std::string_view type) {
  return MaterialScript(type);
}

// Without a node nothing happens. Without a material record the type is "", and the creator is
// still looked up and run, but no textures or uniforms follow. When no creator is found, the
// record's textures and uniforms are applied all the same.
void MaterialManager::AssignMaterial(const value::Value& list) {
  const EventPayload entries = EventPayload::List(list);
  const std::shared_ptr<MeshNode> node = entries.Native<MeshNode>(0);
  if (!node) return;
  const value::TablePtr material = entries.Table(1);
  const std::string type = material ? TextOf(material->rawget("Type")) : std::string();
  // The creator runs first, so the record's own textures and uniforms reach the node after
  // whatever the creator has set.
  if (std::unique_ptr<CreatorScript> creator = LoadCreatorScript(GetMaterialCreator(type), creators_))
    creator->SetupMaterial(*node, entries.Text(2));
  if (!material) return;
  if (const value::TablePtr textures = material->rawget("Textures").asTable()) SetupTexture(*node, textures);
  if (const value::TablePtr uniforms = material->rawget("Uniforms").asTable()) SetupUniform(*node, uniforms);
}

// Looks the name up before making a slot, so materials that use the same name share one slot
// number.
int MaterialManager::SlotFor(const std::string& name) {
  const int slot = creators_.materials.FindParameterSlot(name);
  if (slot != tamrixcore::IMaterialSystem::SLOT_ERROR) return slot;
  return creators_.materials.NewParameterSlot(tamrixcore::UNIFORM, name);
}

std::optional<std::string> MaterialManager::PackageFile(const std::string& name) const {
  // The "ress:" prefix resolves the name against the current resource folder, so the package must
  // still be the one set when its material is assigned.
  std::optional<std::string> full = files_.PathAssembly("ress:" + name);
  if (!full) core::ERROR("halvine3d: the texture " + name + " is outside its package; it is not used");
  return full;
}

void MaterialManager::SetupTexture(MeshNode& node, const value::TablePtr& entries) {
  for (std::int64_t i = 1, n = entries->length(); i <= n; ++i) {
    const value::TablePtr entry = entries->rawget(i).asTable();
    if (!entry) continue;
    const std::string slotName = TextOf(entry->rawget("Slot"));
    if (slotName.empty()) {
      core::ERROR("halvine3d: a texture entry without a Slot is not used");
      continue;
    }
    const tamrixcore::TextureWrap wrap =
        TextOf(entry->rawget("Wrap")) == "clamp" ? tamrixcore::TW_CLAMP_TO_EDGE : tamrixcore::TW_REPEAT;
    const int slot = SlotFor(slotName);
    // A missing count reads as 0 and a fraction is cut off, so 1.9 counts as 1; both take the
    // single-file path below.
    const auto levels = static_cast<std::int64_t>(entry->rawget("MipmapLevels").asNumber().value_or(0.0));
    if (levels > 1) {
      const value::TablePtr names = entry->rawget("Name").asTable();
      // With MipmapLevels 3 and names {a, b, c}, the files go to levels 0, 1 and 2. With only {a,
      // b}, levels 0 and 1 are pushed, then level 2 is logged and the loop ends.
      for (std::int64_t level = 1; level <= levels; ++level) {
        const std::string* name = names ? names->rawget(level).asString() : nullptr;
        if (!name) {
          core::ERROR("halvine3d: the texture of " + slotName + " has no file for level " +
                      std::to_string(level - 1));
          break;
        }
        // A refused path leaves out just its own level; the loop goes on with the next.
        if (const std::optional<std::string> path = PackageFile(*name))
          node.PushTextureMetadataWithMipmap(slot, *path, static_cast<int>(level - 1));
      }
      continue;
    }
    const std::optional<std::string> path = PackageFile(TextOf(entry->rawget("Name")));
    if (!path) continue;
    // truthy() holds for anything but absent or false, so a Mipmap given as the number 0 also asks
    // for mipmaps.
    if (entry->rawget("Mipmap").truthy())
      node.PushTextureMetadataUsingMipmap(slot, *path, wrap);
    else
      node.PushTextureMetadata(slot, *path, wrap);
  }
}

void MaterialManager::SetupUniform(MeshNode& node, const value::TablePtr& entries) {
  for (std::int64_t i = 1, n = entries->length(); i <= n; ++i) {
    const value::TablePtr entry = entries->rawget(i).asTable();
    if (!entry) continue;
    value::Value vector = VectorOf(entry->rawget("Value"));
    const std::string name = TextOf(entry->rawget("Slot"));
    if (name.empty()) {
      core::ERROR("halvine3d: a uniform entry without a Slot is not used");
      continue;
    }
    // The slot is looked up or made before the value is checked, so a uniform with an unusable
    // value still leaves its slot in the material system.
    const int slot = SlotFor(name);
    if (vector.isAbsent()) {
      core::WARNING("halvine3d: the uniform " + name + " takes 1 to 4 numbers; it is not set");
      continue;
    }
    node.SetupUniforms(slot, std::move(vector));
  }
}

// Resets only what the events stored; slots made by SlotFor and data already pushed to nodes are
// not touched.
void MaterialManager::ReleaseResource() {
  rootPath_.clear();
  modelList_ = value::Value();
}

}  // namespace glimmora::avatar::halvine3d
