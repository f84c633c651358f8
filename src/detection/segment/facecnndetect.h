#pragma once
// facecnndetect: the keypoint detector (iris, hand recognition, hand-gesture classification, face)
// over an mldetection shell. Its fresh getter runs the shell when armed and keeps what the shell
// answers as its cache; the cached getter answers the cache without running. The cache starts as two
// empty lists and is overwritten by every fresh request, so after a fresh request made before the
// first result it holds nothing.
#include "detection/ml/mldetection.h"
#include "detection/segment/shell_detector.h"

namespace glimmora::detection {

class facecnndetect : public ShellDetector {
 public:
  explicit facecnndetect(runtime::Runtime& runtime) : cnndetection_(runtime) {}

  std::optional<KeypointAnswer> GetSegKeypointArray() override;
  std::optional<KeypointAnswer> GetCachedSegKeypointArray() const override { return cache_; }
  std::int64_t GetCount(std::int64_t dataType) override;
  std::optional<std::vector<double>> GetData(std::int64_t index, std::int64_t dataType) override;
  void SetExtraDetectFlag(std::int64_t flag) override { cnndetection_.SetExtraDetectFlag(flag); }

  const mldetection& Shell() const { return cnndetection_; }

 protected:
  MlShell& shell() override { return cnndetection_; }
  const MlShell& shell() const override { return cnndetection_; }
  void RunFresh() override { GetSegKeypointArray(); }
  // Logs "facecnndetect:Initialize cnndetectmark is false".
  void OnInitializeUnmarked() override;

 private:
  mldetection cnndetection_;
  KeypointAnswer cache_{Points{}, Confidences{}};
};

}  // namespace glimmora::detection
