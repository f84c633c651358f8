#pragma once
// A version "3.0" element that records every call its agent makes, with the trigger flags it saw at
// the moment of the call, and reports Finished when a test says so.
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "sticker/agent/effect_element.h"

namespace glimmora::sticker::testing {

class RecordingElement : public EffectElement {
 public:
  struct Call {
    std::string op;
    TriggerArgs args;  // a copy as it stood at the call (empty for calls without arguments)
    bool hadArgs = false;
    double value = 0;  // the fade factor, or the time step of Update
  };

  std::vector<Call> calls;
  bool finished = false;

  // The operations called, in order, separated by blanks ("Show Start").
  std::string Ops() const {
    std::string out;
    for (const Call& c : calls) out += (out.empty() ? "" : " ") + c.op;
    return out;
  }
  // The same without the per-frame calls (Update, Finished).
  std::string StateOps() const {
    std::string out;
    for (const Call& c : calls)
      if (c.op != "Update" && c.op != "Finished") out += (out.empty() ? "" : " ") + c.op;
    return out;
  }
  const Call* Last(const std::string& op) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
      if (it->op == op) return &*it;
    return nullptr;
  }
  std::vector<double> Fades() const {
    std::vector<double> out;
    for (const Call& c : calls)
      if (c.op == "SetFade") out.push_back(c.value);
    return out;
  }
  void Clear() { calls.clear(); }

  void Show(TriggerArgs& args) override { Record("Show", &args); }
  void Hide(TriggerArgs& args) override { Record("Hide", &args); }
  void Start(TriggerArgs& args) override { Record("Start", &args); }
  void Stop(TriggerArgs& args) override { Record("Stop", &args); }
  void SeekToFirst() override { Record("SeekToFirst"); }
  void SeekToMiddle() override { Record("SeekToMiddle"); }
  void SeekToLast() override { Record("SeekToLast"); }
  void SetFade(double factor, const TriggerArgs* args) override { Record("SetFade", args, factor); }
  bool Finished() override {
    Record("Finished");
    return finished;
  }
  void Update(double timeSpan, const HeadState&) override { Record("Update", nullptr, timeSpan); }
  void SetShow(bool show) override { Record(show ? "SetShow(true)" : "SetShow(false)"); }
  void SetRootNode(render::VirtualNode&) override { Record("SetRootNode"); }
  void Destroy() override { Record("Destroy"); }
  void ReleaseResource() override { Record("ReleaseResource"); }

 private:
  void Record(const char* op, const TriggerArgs* args = nullptr, double value = 0) {
    Call call{op, args ? *args : TriggerArgs{}, args != nullptr, value};
    calls.push_back(std::move(call));
  }
};

}  // namespace glimmora::sticker::testing
