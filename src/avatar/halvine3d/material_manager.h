#pragma once
// MaterialManager: dresses each avatar mesh (on "OnCreateMaterial", before the mesh loader makes the
// mesh's resource). It runs the creator of the mesh's material family (creator_scripts.h), then
// pushes the package's textures and records the package's uniforms, so that a package uniform for a
// slot the creator also recorded is applied after it and wins.
//
// Material: Type (a key of the Materials table, matched with case; missing or unknown: Default),
// Textures (optional list: Slot, Name, MipmapLevels, Wrap, Mipmap), Uniforms (optional list: Slot,
// Value). Texture files are package files, "ress:" + Name; one that leads out of the package is
// refused with a logged error and the other entries apply. A uniform Value of 1 to 4 numbers is a
// vector1 to vector4; any other Value sets nothing for its entry. A slot name the material system
// does not know becomes a new uniform slot.
//
// A material path naming no creator runs none, silently: the mesh then has no material file, and its
// textures are refused by the mesh node (logged) while its uniforms are recorded.
#include <optional>
#include <string>
#include <string_view>

#include "avatar/halvine3d/creator_scripts.h"
#include "avatar/halvine3d/receivers.h"
#include "platform/corelib/file_system_fwd.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class MeshNode;

class MaterialManager : public Receiver {
 public:
  MaterialManager(corelib::IFileSystem& files, const CreatorContext& creators)
      : files_(files), creators_(creators) {}

  // "OnResourceRootPath", "OnResourceModelList", "OnCreateMaterial".
  void Register(EventObserver& observer) override;

  // The creator path of a material type: its Materials entry, or Default's.
  static std::string_view GetMaterialCreator(std::string_view type);
  // The list (mesh node, Material, item type) of an "OnCreateMaterial"; a list without a mesh node
  // does nothing.
  void AssignMaterial(const value::Value& list);
  void SetupTexture(MeshNode& node, const value::TablePtr& entries);
  void SetupUniform(MeshNode& node, const value::TablePtr& entries);
  // Forgets the root path and the model path list.
  void ReleaseResource();

  const std::string& RootPath() const { return rootPath_; }
  const value::Value& ModelList() const { return modelList_; }

 private:
  // The slot of a name, registered as a new uniform slot when the material system lacks it.
  int SlotFor(const std::string& name);
  // "ress:" + name as a full path inside the package, or absent (logged).
  std::optional<std::string> PackageFile(const std::string& name) const;

  corelib::IFileSystem& files_;
  CreatorContext creators_;
  std::string rootPath_;
  value::Value modelList_;
};

}  // namespace glimmora::avatar::halvine3d
