#pragma once
// blendshape: the blendshape head's module, one per runtime (runtime.Get<blendshape>(), and for scripts
// the module "blendshape"). A package JSON's `blendshape` section builds the head (orvelblendshape);
// the expression tracker (FaceTracking) starts at load, the iris and tongue detectors at the first
// frame with a face. Each frame, in order and each only after the ones before held: loaded, the first
// head posture placed, the frame tracked, the expression taken by the head; then the head advances
// and shows, else it hides.
//
//   auto& module = runtime.Get<avatar::heads::blendshape>();
//   module.Initialize();
//   module.LoadConfig(packageFolder + "/config.json");
//   every frame: module.Update(frameTime);
//   module.ReleaseResource();
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "avatar/heads/blendshape/orvelblendshape.h"
#include "avatar/heads/blendshape/tracked_expression.h"
#include "avatar/heads/face_inputs.h"
#include "platform/face/tolmi/face_tracking.h"
#include "platform/mlservice/machinelearning_service.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::avatar::heads {

class blendshape {
 public:
  using TrackerFactory = std::function<std::unique_ptr<face::tolmi::FaceTracking>()>;

  explicit blendshape(runtime::Runtime& runtime);
  ~blendshape();

  bool loaded = false;
  std::unique_ptr<orvelblendshape> head;  // the field `blendshape` (named apart from the class)
  std::unique_ptr<face::tolmi::FaceTracking> tolmiranTracking;
  bool zptInited = false;
  std::shared_ptr<mlservice::MachinelearningService> cnnIris, cnnTongue;
  TrackedExpression tolmiranResult;

  void Initialize() {}
  // True without a `blendshape` section (nothing else changes but `loaded`, now false); false, logged,
  // for an unreadable file, a path without a folder and file name, a head that refuses its section
  // (no head kept) or a tracker that does not start (the head kept, hidden).
  bool LoadConfig(const std::string& path);
  void Update(double frameTime);
  void ReleaseResource();
  bool Positioning();
  bool ReceiveBlendShapeDatas(const TrackedExpression& record);
  bool _InitZpt(int w, int h);
  bool _InitTolmiran();
  bool _TolmiranTrack();

  // The tracker maker (a host's or a test's own tracker); the default is the face library's.
  void SetTrackerFactory(TrackerFactory factory) { factory_ = std::move(factory); }

 private:
  runtime::Runtime& runtime_;
  TrackerFactory factory_;
  FaceInputGatherer gatherer_;
};

}  // namespace glimmora::avatar::heads
