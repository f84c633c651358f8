#pragma once
// ExpressionDetect: the module `expressiondetect`, one per runtime (runtime.Get<ExpressionDetect>()),
// through which a 3D avatar entry takes the head's posture and the expression record each frame:
//
//   auto& detect = runtime.Get<avatar::emoji::ExpressionDetect>();
//   if (!detect.Initialize()) ...                      // "Failed to init tolmiran." logged
//   every frame: detect.GetPosition(), then detect.ReceiveInputDatas()
//
// Its tracker starts with the module's six files; its ReceiveInputDatas is the lax form of the
// procedure: no wait for the detectors' start, no log for a short count.
#include <optional>

#include "avatar/emoji/expression_detection.h"
#include "detection/detection_fwd.h"
#include "detection/pose/posture.h"

namespace glimmora::avatar::emoji {

class ExpressionDetect {
 public:
  explicit ExpressionDetect(runtime::Runtime& runtime);

  // Sets the head-pose estimator up (the camera is not used; none may be given), then starts the
  // tracker; false (logged) when it cannot start, the tracker then stays empty.
  bool Initialize(const detection::CameraView* camera = nullptr);
  // The first face's posture of this frame (the estimator reset, then updated with the source's faces),
  // or nothing.
  std::optional<detection::Posture> GetPosition(const detection::CameraView* camera = nullptr);
  std::optional<EmojiData> ReceiveInputDatas() { return detection_.ReceiveInputDatas(); }

  ExpressionDetection& Detection() { return detection_; }

 private:
  detection::transposture& posture_;
  detection_sources::videodecet& source_;
  ExpressionDetection detection_;
};

}  // namespace glimmora::avatar::emoji
