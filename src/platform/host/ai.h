#pragma once
// AI: the detection side of the host bridge `dovrapp`, the object through which a host hands the
// runtime its detectors' raw results and takes back requests and warped landmarks. A host offers a
// subset of the operations: Offers says which, and callers ask before they call. An operation that
// is not offered answers nothing and has no effect. Every call is synchronous, on the script thread;
// numbers are plain numbers, lists flat and ordered.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::host {

// A flat list of numbers as the host hands it.
using Numbers = std::vector<double>;

enum class AIOperation {
  RefreshedRawarray,
  GetRawarray,                  // 215 numbers per face: 106 landmark pixel pairs, pitch, roll, yaw
  GetExtraFacePoints,           // 268 numbers per face: 134 extra landmark pixel pairs
  GetMotionResult,              // per person: a count n, then n groups of code, centre, rectangle
  GetFaceVisibility,            // per face: its visibility
  ActiveActions,                // trigger codes the host's detectors start producing
  PushNewFaceLandMark,          // the frame's landmarks after the effects' warps
  PushNewFaceAdavanceLandmark,  // the same for the extra landmarks
  OnUpdateStream,               // the camera frame's stream, after each new camera texture
  ActiveCnnseg,                 // switches the host's portrait segmentation on or off
  OnRequest,                    // a request of the effect; the host answers through PushResponse
  GetScreenRotation,            // the screen rotation in degrees, clockwise: 0, 90, 180 or 270
  StartTransition,              // the host starts making a comic picture of a texture
  EnterFreezeFrame,             // whether that time is over, and whether the host has the picture
  GetMakeUpLevel,               // the device class for makeup: 1 for a low-end device
  GetImageCB,                   // a picture the host hands over, with where it sits on the screen
  PublishImageCB,               // a texture the effect hands the host (its size and native id)
  OnTriggerCB,                  // a notification of the effect, with an extra value
};

// What GetImageCB answers: the picture's place (normalised x, y) and size in pixels, and its pixels
// (null when the host has no picture).
struct HostImage {
  double x = 0, y = 0;
  std::int64_t width = 0, height = 0;
  tamrixcore::PixelStreamPtr stream;
};

// What EnterFreezeFrame answers.
struct FreezeFrame {
  bool timeOver = false;    // the time given to StartTransition has passed
  bool hasPicture = false;  // the host has made the picture; it comes as the camera texture
};

// A request the effect sends the host: its type (RequestType of the blueprint vocabulary), the
// transaction id the answer must carry, the time-out in milliseconds and the JSON payload.
struct HostRequest {
  std::int64_t requestType = 0;
  std::int64_t id = 0;
  double timeoutMs = 0;
  std::string json;
};

class AI {
 public:
  virtual ~AI() = default;

  virtual bool Offers(AIOperation operation) const = 0;

  virtual bool RefreshedRawarray() { return false; }
  // Absent: the host has no such result (a list may also be empty).
  virtual std::optional<Numbers> GetRawarray() { return std::nullopt; }
  virtual std::optional<Numbers> GetExtraFacePoints() { return std::nullopt; }
  virtual std::optional<Numbers> GetMotionResult() { return std::nullopt; }
  virtual std::optional<Numbers> GetFaceVisibility() { return std::nullopt; }
  // Results of these are ignored by every caller.
  virtual void ActiveActions(const std::vector<std::int64_t>& /*actions*/) {}
  virtual void PushNewFaceLandMark(const Numbers& /*landmarks*/) {}
  virtual void PushNewFaceAdavanceLandmark(const Numbers& /*landmarks*/) {}
  // Null when the detection source keeps no stream.
  virtual void OnUpdateStream(const tamrixcore::PixelStreamPtr& /*stream*/) {}
  virtual void ActiveCnnseg(bool /*on*/) {}
  // The host answers later, or at once from inside this call, through the entry's PushResponse.
  virtual void OnRequest(const HostRequest& /*request*/) {}
  // 90 with the phone upright.
  virtual std::int64_t GetScreenRotation() { return 0; }
  // The host takes its picture from the texture (its native id) and makes a comic picture of it within
  // the duration; nothing is answered. Polled afterwards with EnterFreezeFrame every frame.
  virtual void StartTransition(double /*durationMs*/, std::int64_t /*textureId*/) {}
  virtual FreezeFrame EnterFreezeFrame() { return {}; }
  // The device class: 1 for a low-end device (makeup then draws on the 106 landmarks alone); any
  // other value for the rest.
  virtual std::int64_t GetMakeUpLevel() { return 0; }
  virtual HostImage GetImageCB() { return {}; }
  virtual void PublishImageCB(std::int64_t /*width*/, std::int64_t /*height*/, std::int64_t /*textureId*/) {}
  virtual void OnTriggerCB(std::int64_t /*extra*/) {}
};

}  // namespace glimmora::host
