#pragma once
// ExpressionDetection: the detection procedure that turns one camera frame's detection into an
// EmojiData, and the detection state of its holder (the expression head's root and the module
// `expressiondetect`). Per frame it takes the frame's size, picture and faces from the detection
// source, starts the iris (type 6) and tongue (type 10) detectors on the first frame with a face (again
// on the next such frame after a failed start, with new services), runs both on the first face's 106
// landmarks, asks the host bridge for the face's visibilities and hands it all to the face tracker:
//
//   frame -> size, picture, faces -> [_InitZpt] -> [both INITSUCCESS] -> 106 landmarks -> iris run
//         -> tongue run -> euler (pitch, yaw, roll) -> visibility -> Track -> EmojiData
//
// The head root checks every count and logs what falls short ("Not enough face points.", "Not enough
// eyes points.", "Not enough tongue points.", "Not enough face visibility.") and waits for both
// detectors to report INITSUCCESS; the module's lax form skips that wait and logs nothing. Either way
// a frame without a record changes nothing but the detectors' start state.
//
// The iris detector answers in pixels of the detection frame (the registry's size, the source's own
// while the registry has none), the landmarks are in pixels of the frame their face record was made
// for (a recording's stay on the frame they were recorded on, whatever its pictures' size): the two
// pupils are moved into the landmarks' frame before the tracker measures them against the eye corners.
#include <functional>
#include <memory>
#include <optional>

#include "avatar/emoji/emoji_data.h"
#include "detection/detection_fwd.h"
#include "platform/corelib/file_system_fwd.h"
#include "platform/face/tolmi/face_tracking.h"
#include "platform/mlservice/machinelearning_service.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::detection_sources {
class videodecet;
}
namespace glimmora::host {
class BridgeModule;
}
namespace glimmora::avatar::emoji {

inline constexpr std::size_t kFaceLandmarks = 106;
inline constexpr std::int64_t kIrisType = 6, kTongueType = 10;

// How a holder checks the counts: every check logged with the start-status wait, or lax.
enum class CountChecks { Logged, Lax };

// What the procedure reads, from one runtime.
struct DetectionServices {
  detection_sources::videodecet& source;
  mlservice::ServiceFeed& feed;
  host::BridgeModule& bridge;
  corelib::IFileSystem& files;
  detection::faceseg& registry;  // the detection frame's size
  face::tolmi::FaceLibrarySettings trackerSettings;

  static DetectionServices Of(runtime::Runtime& runtime);
};

class ExpressionDetection {
 public:
  using TrackerFactory = std::function<std::unique_ptr<face::tolmi::FaceTracking>()>;

  ExpressionDetection(DetectionServices services, CountChecks checks, face::tolmi::TrackerModelFiles files);
  ~ExpressionDetection();

  // Makes the tracker and starts it with the holder's six files; on failure the tracker is dropped.
  bool _InitTolmiran();
  // Starts both detectors for frames of w x h pixels (on Windows with the resolved model folder first).
  bool _InitZpt(int w, int h);
  // This frame's record, or nothing.
  std::optional<EmojiData> ReceiveInputDatas();

  // The tracker's maker (a host's or a test's own tracker); the default is the face library's.
  void SetTrackerFactory(TrackerFactory factory) { factory_ = std::move(factory); }

  // The holder's state.
  std::unique_ptr<face::tolmi::FaceTracking> tolmiranTracking;
  std::shared_ptr<mlservice::MachinelearningService> cnnIris, cnnTongue;
  bool zptInited = false;

 private:
  // Steps 2-4: the detectors started (and, logged, ready) for this frame's size.
  bool DetectorsReady(int w, int h);
  void Complain(const char* text) const;

  DetectionServices services_;
  CountChecks checks_;
  face::tolmi::TrackerModelFiles files_;
  TrackerFactory factory_;
  // Per-frame arrays, kept to reuse their storage.
  std::optional<mlservice::Points> keyPoints_;
  std::vector<float> landmarks_;
};

// The files of the expression head's tracker and of the module's, in Init's order.
const face::tolmi::TrackerModelFiles& HeadTrackerFiles();
const face::tolmi::TrackerModelFiles& ModuleTrackerFiles();

}  // namespace glimmora::avatar::emoji
