#pragma once
// Bulletloader: the soft-body loader of the 3D avatar assembly. On "OnCreatePhysics" {physics record,
// node manager} it builds one soft body (Bulletnode) from the record and hands it on with
// "OnCreatePhysicsFinished" {soft body}; on "OnResourceRootPath" it keeps the folder of the physics
// file, the package the soft body's files must lie in.
//
// Physics record (the Halvine3D record of a physics file): physics (the baked soft-body file, a path
// used as written with its own prefix), mesh (the item type that holds the proxy mesh), meshidx (the
// proxy's 1-based position in that item's Meshes). The node manager answers the proxy
// (GetMeshNode(mesh, meshidx)) and the skeleton node (its member skeletonNode).
//
// Nothing is built, and nothing fired, for an absent record, a record without those keys, a mesh the
// node manager does not hold, a load before any skeleton, or a baked file that leads out of the
// package folder (the last logged as an error).
#include <memory>
#include <string>

#include "avatar/halvine3d/bullet_node.h"
#include "avatar/halvine3d/receivers.h"
#include "core/core_fwd.h"
#include "platform/corelib/file_system_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class Bulletloader : public Receiver {
 public:
  Bulletloader(corelib::IFileSystem& files, core::OrvelJson& json, EventObserver& observer)
      : files_(files), json_(json), observer_(observer) {}

  // "OnCreatePhysics", "OnResourceRootPath".
  void Register(EventObserver& observer) override;

  // The soft body built and announced, or null.
  std::shared_ptr<Bulletnode> LoadPhysics(const value::Value& config, const value::Value& nodeManager);

  const std::string& RootPath() const { return rootPath_; }

 private:
  // The full path of the baked file when it lies inside the package folder; absent (logged) else.
  std::optional<std::string> InsidePackage(const std::string& path) const;

  corelib::IFileSystem& files_;
  core::OrvelJson& json_;
  EventObserver& observer_;
  std::string rootPath_;
};

}  // namespace glimmora::avatar::halvine3d
