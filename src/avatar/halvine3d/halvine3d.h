#pragma once
// halvine3D: the one entry through which a caller assembles a 3D avatar from packages and drives it
// frame by frame (the script module "halvine3d.halvine3d", the facade of
// "scrs:halvine3d/halvine3d"). It keeps no state of its own: each load operation reads a package
// file (a JSON file whose top level holds one record under "Halvine3D"), sets the resource folder
// where it must, and fires the events that carry parts of the record; each update packs its
// arguments into one payload list, by position (an argument left out leaves its place empty), and
// fires one event. The receivers (receivers.h) do the work.
//
// A load whose file is missing (the JSON loader logs it), whose file holds no Halvine3D record, or
// (for LoadResource, LoadBackground and LoadPhysics) whose path has no folder answers false, logged,
// and fires nothing.
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "avatar/halvine3d/event_observer.h"
#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::avatar::halvine3d {

class Receivers;

class halvine3D {
 public:
  explicit halvine3D(runtime::Runtime& runtime);

  // "OnInitialize"; registers the receivers again after a ReleaseResource. The camera is not used.
  void Initialize(const value::Value& maincamera);
  // Resource folder = the path's folder + "/"; "OnResourceVersion", then one "OnResourceModelItem"
  // per entry of Items, in list order.
  bool LoadResource(std::string_view resourcePath);
  // The same folder; "OnResourceVersion", then "OnResourceBackground" when Background is present.
  bool LoadBackground(std::string_view resourcePath);
  // Reads folder + "/config.json" (the folder DefaultSkeleton when none is given): "OnResourceRootPath"
  // with the folder, "OnResourceVersion", then "OnResourceSkeleton" with the Skeleton record and
  // needIK. Sets no resource folder.
  void LoadSkeleton(bool needIK, std::optional<std::string> resourcePath = std::nullopt);
  // "OnResourceRootPath" with the file's folder, "OnResourceVersion", then "OnCreatePhysics" with the
  // whole record and the node manager. Sets no resource folder.
  bool LoadPhysics(std::string_view resourcePath);

  // "OnUpdatePOSE" with {def, pos3d, pos3doffset, pos3rot}.
  void UpdatePose(const value::Value& def, const value::Value& pos3d, const value::Value& pos3doffset,
                  const value::Value& pos3rot);
  // "OnUpdateIK" with {pos3doffset, rot, scores}.
  void UpdateIK(const value::Value& pos3doffset, const value::Value& rot, const value::Value& scores);
  // "OnUpdateCL" with an empty list.
  void UpdateCL();
  // "OnUpdate" with {def}.
  void Update(const value::Value& def);
  // "OnUpdateExpression" with {def, position, blendshape_data} (an EmojiValue record).
  void UpdateExpression(const value::Value& def, const value::Value& position,
                        const value::Value& blendshape_data);

  // "OnReleaseResource", then the observer forgets every registration, then a full collection.
  void ReleaseResource();
  // The node manager (NodeManager, node_manager.h); absent while there is none.
  value::Value GetNodeMgr() const;

 private:
  // The Halvine3D record of a package file; absent (logged) when the file or the record is missing.
  value::Value ReadRecord(const std::string& path);
  void FireList(EventId event, std::initializer_list<value::Value> entries);

  runtime::Runtime& runtime_;
  EventObserver& observer_;
  Receivers& receivers_;
};

// The list {v1, ..., vn} with absent values leaving their places empty.
value::Value PayloadList(const value::Values& entries);
value::Value PayloadList(std::initializer_list<value::Value> entries);

}  // namespace glimmora::avatar::halvine3d
