#pragma once
// facemesh: the face-mesh model's module, one per runtime (runtime.Get<facemesh>(), and for scripts
// the module "facemesh"). A caller drives it itself:
//
//   auto& mesh = runtime.Get<avatar::heads::facemesh>();
//   mesh.Initialize();
//   mesh.LoadConfig(packageFolder + "/facemesh.json");   // a new facetracking in `tracking`
//   every frame: mesh.Update(frameTime);                  // tracked, placed, shown or hidden
//   mesh.ReleaseResource();
//
// A frame is placed once the tracker has a pose; from then on the tracker keeps its last pose, so a
// frame without a face (or whose track fails) is placed without a result: the mesh is hidden and
// "No Tracking data" logged. Before the tracker has started a frame is not placed: hidden, no log.
#include <memory>
#include <optional>
#include <string>

#include "avatar/heads/facemesh/facetracking.h"

namespace glimmora::avatar::heads {

inline constexpr const char* kNoTrackingData = "No Tracking data";

class facemesh {
 public:
  explicit facemesh(runtime::Runtime& runtime) : runtime_(runtime) {}

  // The current load, none before LoadConfig and after ReleaseResource.
  std::unique_ptr<facetracking> tracking;

  void Initialize() {}
  // The configuration's folder becomes the resource path, then a new load replaces the current one.
  // False, logged, with no load kept, for an unreadable file, a path without a folder and file name,
  // or a configuration the load refuses (facetracking::ParseConfig).
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  void ReleaseResource();
  std::optional<TrackingResult> GetTrackingData();
  // The root placed at the tracker's pose; false while the tracker has none.
  bool Positioning();

  // The tracker maker every later load takes (a test's own tracker).
  void SetTrackerFactory(facetracking::TrackerFactory factory) { factory_ = std::move(factory); }

 private:
  runtime::Runtime& runtime_;
  facetracking::TrackerFactory factory_;
};

}  // namespace glimmora::avatar::heads
