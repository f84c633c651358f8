#pragma once
// HeadDetection: the expression head root's detection state (the head root `orvelemoji` owns one):
// its tracker started with the head's six files, and the checked form of the procedure, which logs
// every count that falls short and gives no record until both detectors report INITSUCCESS.
//
//   HeadDetection detection(DetectionServices::Of(runtime));
//   if (!detection.Start()) ...      "Failed to init tolmiran." logged: the head does not load
//   if (std::optional<EmojiData> record = detection.ReceiveInputDatas()) ... drive the head
#include "avatar/emoji/expression_detection.h"

namespace glimmora::avatar::emoji {

class HeadDetection : public ExpressionDetection {
 public:
  explicit HeadDetection(DetectionServices services)
      : ExpressionDetection(services, CountChecks::Logged, HeadTrackerFiles()) {}

  // The tracker started at the end of the head's configuration; false, logged, when it cannot start.
  bool Start();
};

}  // namespace glimmora::avatar::emoji
