#pragma once
// soundeffect3New (module glimmora.soundeffect.soundeffect3New): the version "3.0" sound element,
// wrapped in an EffectAgent named by its entry's key and driven by the transitions. It loads its clip
// at parse and stays silent until triggered:
//
//   Start   resumes a clip the player reports playing (a paused clip counts), else plays it with
//           the trigger's `loop` (absent: once)
//   Stop    pauses the clip, unless the trigger fades (a fade-out runs with the clip playing)
//   SetShow pauses (false) or resumes (true) the clip
//   SetFade with the trigger's arguments has the player fade from initialFading by deltaFading per
//           second; the agent's per-update factors leave the sound alone. A fade-in comes before
//           the start that plays the clip (and the player fades only a playing clip), so a fade
//           asked for while the clip is not playing waits for the next Start
//   Hide    stops the clip and drops a waiting fade
//   Finished  the player reports the clip not playing
// Show, the seeks, Update and SetRootNode do nothing. It answers the name search for no name: its
// agent answers for it.
#include <optional>

#include "sticker/agent/effect_element.h"
#include "sticker/soundeffect/soundeffect.h"

namespace glimmora::sticker {

class soundeffect3New : public soundeffect, public EffectElement {
 public:
  using soundeffect::soundeffect;

  // Loads the clip without playing it and takes no trigger keys.
  bool ParseConfig(const value::Value& m, const std::string& packageFolder) override;

  void Show(TriggerArgs& /*args*/) override {}
  void Hide(TriggerArgs& args) override;
  void Start(TriggerArgs& args) override;
  void Stop(TriggerArgs& args) override;
  void SeekToFirst() override {}
  void SeekToMiddle() override {}
  void SeekToLast() override {}
  void SetFade(double factor, const TriggerArgs* args) override;
  bool Finished() override;
  void Update(double /*timeSpan*/, const HeadState& /*head*/) override {}
  void SetShow(bool show) override;
  void SetRootNode(render::VirtualNode& /*node*/) override {}
  void Destroy() override {}
  void ReleaseResource() override {}

 private:
  struct Fade {
    double initialFading;
    double deltaFading;
  };
  std::optional<Fade> pendingFade_;
};

}  // namespace glimmora::sticker
