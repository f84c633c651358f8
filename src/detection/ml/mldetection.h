#pragma once
// mldetection: the ML service shell of the keypoint detectors (iris, hand recognition, hand-gesture
// classification, face). It runs the service with the current faces' landmarks and the frame's
// pixel stream and keeps the points in relative coordinates (x / w * 2 - 1, 1 - y / h * 2) with
// their confidences; the hand-gesture array is kept as the service gives it. Face results are asked
// per data kind (GetCount, GetData).
#include "detection/ml/ml_shell.h"
#include "detection/ml/results.h"

namespace glimmora::detection {

class mldetection : public MlShell {
 public:
  explicit mldetection(runtime::Runtime& runtime) : MlShell(runtime) {}

  // The detector type (detectType); the service's type is the key less DetectTypeBegin.
  void SetType(std::int64_t key) override { detectType_ = key; }
  std::int64_t GetType() const { return detectType_; }
  std::int64_t NativeType() const;

  // A new service object initialised at w x h. A failed start-up logs "detection:Init fail r=" and
  // the status and leaves the shell uninitialised; the extra flag word reaches the service after a
  // successful one.
  void InitCnnDetection(int w, int h);
  void Initialise(int w, int h) override { InitCnnDetection(w, h); }
  bool DetectInit() const { return isInitialized(); }
  void SetDetectionMark(bool mark) { SetCnnSegMark(mark); }

  // Logs "detectservice (w,h)->(w,h)" and converts later points with the new size; the service
  // takes the frame's size at every run, so nothing is initialised again.
  void OnResizeView(int w, int h) override;

  // Runs the service when armed, marked and initialised, then answers the latest points and
  // confidences. A run with points disarms; a run without keeps the previous points (the
  // confidences are always those of the last run) and stays armed. Without a frame stream there is
  // no run and the warning "detectservice:_Update NO ts".
  KeypointAnswer Update(const tamrixcore::PixelStreamPtr& stream, double frameTime);

  // Face results: 0 / nothing when unmarked or not initialised; 0 and the log "INITING" while the
  // service still loads its models.
  std::int64_t GetCount(std::int64_t dataType);
  std::optional<std::vector<double>> GetData(std::int64_t index, std::int64_t dataType);

  // Kept, and handed to the service at once when marked and initialised.
  void SetExtraDetectFlag(std::int64_t flag);
  std::int64_t GetExtraDetectFlag() const { return extraFlag_; }

 private:
  void RunService(const tamrixcore::PixelStreamPtr& stream);
  Points ToRelative(const Points& pixels) const;

  std::int64_t detectType_ = 0;
  std::int64_t extraFlag_ = 0;
  std::optional<Points> pointarray_;
  std::optional<Confidences> confidencearray_;
  Points emptyKeypoints_;  // passed when the source has no landmarks
};

}  // namespace glimmora::detection
