#pragma once
// cnnseg: the older portrait-mask wrapper, one androidcnnseg shell behind the portrait detector's
// contract (marks, judges, the frame's stream and time, initialisation while marked, arming and the
// judge-triggered run). A service of the runtime (Get<cnnseg>()), made at its first use; it gives
// its shell no type.
//
// The desktop camera source copies its portrait mark here (SetCnnSegMark); older stickers ask
// GetSegTexture for their background alpha and use a constant alpha when it answers nothing, which it
// does until a marked Initialize has set the shell up.
#include <cstdint>

#include "detection/cnnseg/androidcnnseg.h"
#include "detection/segment/seg_judges.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::detection {

class cnnseg {
 public:
  explicit cnnseg(runtime::Runtime& runtime) : shell_(runtime) {}

  void RegisterCnnSegJudgeFunc(const value::Value& obj, const value::FunctionPtr& func) {
    judges_.Add(obj, func);
  }
  bool IsInitialize() const { return shell_.cnnsegInit; }
  void SetCnnSegMark(bool mark);
  bool GetSegmentMark() const { return cnnsegmark; }
  // Marked with the shell uninitialised: the shell's InitCnnSeg; otherwise nothing.
  void Initialize(int w, int h);
  // Marked: keeps the frame's stream and time and arms the shell.
  void Update(const tamrixcore::PixelStreamPtr& stream, double frameTime);
  void OnResizeView(int w, int h) { shell_.OnResizeView(w, h); }
  // Marked, with a judge that asks: arms the shell and runs GetSegTexture.
  void RunSeg();
  // The mask texture after the shell's run on the kept stream; nothing while unmarked or
  // uninitialised.
  tamrixcore::TexturePtr GetSegTexture();

  const androidcnnseg& Shell() const { return shell_; }

  bool cnnsegmark = false;
  tamrixcore::PixelStreamPtr ts;
  double def = 0.0;

 private:
  androidcnnseg shell_;
  SegJudges judges_;
};

}  // namespace glimmora::detection
