#pragma once
// MeshLoader: builds an avatar item from one entry of a package's Items (on "OnResourceModelItem"):
// one hidden avatar mesh node per mesh entry, dressed by the material manager (on
// "OnCreateMaterial"), with a blend-shape or morph component when the entry has one, all under one
// item parent node that it hands on with "OnCreateMeshNode"; every item ends with
// "OnCreateMeshNodeFinished", also one without meshes. It keeps no reference to what it built.
//
// Item entry: ItemType (text), Exclusion (list of item types, optional), Meshes (list, optional).
// Mesh entry: Name (the mesh file, "ress:" + Name), boundingbox {min, max} (three numbers each),
// KeepSource (accepted; every avatar mesh keeps its source), Material (handed to the material
// manager), blendshape {path, models} (the files "ress:" + path + model + ".mesh"), morph (the morph
// configuration of MeshNode::AttachMorpher, its model file below "ress:").
//
// A mesh whose mesh, blend-shape or morph model path leads out of the package folder is refused
// with a logged error and not built; the item's other meshes are.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "avatar/halvine3d/model/mesh_node.h"
#include "avatar/halvine3d/receivers.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/bounding_box.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class MeshLoader : public Receiver {
 public:
  MeshLoader(corelib::IFileSystem& files, EventObserver& observer) : files_(files), observer_(observer) {}

  // "OnResourceRootPath", "OnResourceModelList", "OnResourceModelItem", "OnReleaseResource".
  void Register(EventObserver& observer) override;

  struct MeshDescription {
    std::string name;
    value::Value material;
    bool keepSource = false;
    std::optional<tamrixcore::BoundingBox> bounds;
    value::Value blendshape;
    value::Value morph;
  };

  // The item's mesh descriptions in Meshes order, then LoadMesh; an absent item does nothing.
  void ParseModelItem(const value::Value& item);
  void LoadMesh(const value::Value& itemType, const value::Value& exclusion,
                const std::vector<MeshDescription>& descriptions);
  // Forgets the root path and the model path list.
  void ReleaseResource();

  const std::string& RootPath() const { return rootPath_; }
  const value::Value& ModelList() const { return modelList_; }

 private:
  void OnRootPath(const value::Values& payload);
  void OnModelList(const value::Values& payload);
  void OnModelItem(const value::Values& payload);
  void OnRelease(const value::Values& payload);
  // One mesh node, or null (logged) when one of its paths leads out of the package.
  MeshNodePtr BuildMesh(const value::Value& itemType, const MeshDescription& description);

  corelib::IFileSystem& files_;
  EventObserver& observer_;
  std::string rootPath_;
  value::Value modelList_;
};

}  // namespace glimmora::avatar::halvine3d
