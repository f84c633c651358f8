#pragma once
// ShellDetector: the part of the detector contract that the three detectors share over their shell:
// the key, the judges, the mark (copied into the shell), the frame's stream and time, initialisation
// while marked, arming and the judge-triggered run. A subclass names its shell and its fresh getter.
#include "detection/ml/ml_shell.h"
#include "detection/segment/seg_detector.h"
#include "detection/segment/seg_judges.h"

namespace glimmora::detection {

class ShellDetector : public SegDetector {
 public:
  void SetType(std::int64_t key) override;
  std::int64_t GetType() const override { return segType_; }
  void RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) override;
  void Initialize(int w, int h) override;
  bool IsInitialize() const override { return shell().isInitialized(); }
  void SetCnnSegMark(bool mark) override;
  bool GetSegmentMark() const override { return mark_; }
  void Update(const tamrixcore::PixelStreamPtr& stream, double frameTime) override;
  void OnResizeView(int w, int h) override { shell().OnResizeView(w, h); }
  void RunSeg() override;

 protected:
  virtual MlShell& shell() = 0;
  virtual const MlShell& shell() const = 0;
  // The fresh getter that a judge-triggered run calls.
  virtual void RunFresh() = 0;
  // What Initialize does while unmarked (nothing unless the kind says otherwise).
  virtual void OnInitializeUnmarked() {}
  // Marked and the shell initialised: the fresh getters may ask the shell.
  bool CanAskShell() const { return mark_ && shell().isInitialized(); }
  const tamrixcore::PixelStreamPtr& FrameStream() const { return ts_; }
  double FrameTime() const { return def_; }

 private:
  std::int64_t segType_ = 0;
  SegJudges judges_;
  bool mark_ = false;
  tamrixcore::PixelStreamPtr ts_;
  double def_ = 0.0;
};

}  // namespace glimmora::detection
