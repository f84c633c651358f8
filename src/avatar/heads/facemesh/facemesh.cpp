/*
 * Holds one face-mesh load and runs it frame by frame. LoadConfig builds a facetracking and puts
 * it in `tracking`; Update then tracks, places and shows the mesh through it, and does nothing
 * while there is no load.
 */
#include "avatar/heads/facemesh/facemesh.h"

#include "avatar/emoji/emoji_module.h"
#include "core/json/orvel_json.h"
#include "core/logging.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::avatar::heads {

bool facemesh::LoadConfig(const std::string& path) {
  const value::Value config = runtime_.Get<core::OrvelJson>().LaodJsonFile(path);
  if (!config.asTable()) {
    core::ERROR("facemesh: the configuration " + path + " could not be read");
    return false;
  }
  const std::optional<std::string> folder = emoji::PackageFolderOf(path);
  if (!folder) {
    core::ERROR("facemesh: no package folder in the configuration path " + path);
    return false;
  }
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(*folder + "/");
  // The old load's destructor takes its cameras out of the render queue here, before ParseConfig
  // inserts the new load's.
  ReleaseResource();
  auto load = std::make_unique<facetracking>(FaceMeshServices::Of(runtime_));
  // An empty factory is not passed on, since it would replace the load's own default maker.
  if (factory_) load->SetTrackerFactory(factory_);
  if (!load->ParseConfig(config)) return false;
  tracking = std::move(load);
  return true;
}

std::optional<TrackingResult> facemesh::GetTrackingData() {
  return tracking ? tracking->ReceiveInputDatas() : std::nullopt;
}

bool facemesh::Positioning() {
  if (!tracking) return false;
  const std::optional<maths::vector3> translation = tracking->GetTranslation();
  const std::optional<detection::TrackedRotation> rotation = tracking->GetRotation();
  if (!translation || !rotation) return false;
  tracking->SetPosition(*translation, rotation->ToQuaternion());
  return true;
}

void facemesh::Update(double frameTime) {
  if (!tracking) return;
  tracking->FollowCamera();
  // Tracking comes before Positioning, which reads the pose this call has just updated; the other
  // way round the mesh's place would lag one frame behind its vertices.
  const std::optional<TrackingResult> result = GetTrackingData();
  if (!Positioning()) {
    tracking->ShowModel(false);
    return;
  }
  if (!result) {
    tracking->ShowModel(false);
    core::ERROR(kNoTrackingData);
    return;
  }
  tracking->UpdateModel(*result, frameTime);
  tracking->ShowModel(true);
}

void facemesh::ReleaseResource() {
  tracking.reset();
}

}  // namespace glimmora::avatar::heads
