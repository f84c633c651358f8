#include "detection/segment/shell_detector.h"

namespace glimmora::detection {

void ShellDetector::SetType(std::int64_t key) {
  segType_ = key;
  shell().SetType(key);
}

void ShellDetector::RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) {
  judges_.Add(obj, func);
}

void ShellDetector::Initialize(int w, int h) {
  if (!mark_) {
    OnInitializeUnmarked();
    return;
  }
  if (!shell().isInitialized()) shell().Initialise(w, h);
}

void ShellDetector::SetCnnSegMark(bool mark) {
  mark_ = mark;
  shell().SetCnnSegMark(mark);
}

void ShellDetector::Update(const tamrixcore::PixelStreamPtr& stream, double frameTime) {
  if (!mark_) return;
  ts_ = stream;
  def_ = frameTime;
  shell().startNewUpdate();
}

void ShellDetector::RunSeg() {
  // Re-arming first: a run a judge asks for takes place even when a fresh getter already ran the
  // shell this frame.
  if (!mark_ || !judges_.AnyWantsRun()) return;
  shell().startNewUpdate();
  RunFresh();
}

}  // namespace glimmora::detection
