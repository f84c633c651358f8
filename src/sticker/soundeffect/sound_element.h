#pragma once
// SoundElement: one entry of a package's `soundParts` as its container sees it, over the sound
// element of the package's version (soundeffect, or soundeffect3New for version "3.0", which its
// container wraps in an agent named by the entry). The container's calls pass straight through; the
// clip is looked up inside the parse's package folder.
#include <memory>

#include "runtime/runtime_fwd.h"
#include "sticker/headtarget/sticker_element.h"
#include "sticker/soundeffect/soundeffect.h"

namespace glimmora::sticker {

class SoundElement : public StickerElement {
 public:
  // The version's sound element, working with the runtime given.
  SoundElement(runtime::Runtime& runtime, bool version3);

  bool ParseConfig(const value::Value& input, ParseParameters& parameters) override;
  void SetRootNode(render::VirtualNode& node) override { sound_->SetRootNode(node); }
  void SetShow(bool isshow) override { sound_->SetShow(isshow); }
  void Update(double timespan, const HeadState& head) override { sound_->Update(timespan, head); }
  void ReleaseResource() override { sound_->ReleaseResource(); }
  void StopSound() override { sound_->StopSound(); }
  EffectElement* AsEffectElement() override { return effect_; }

  soundeffect& sound() const { return *sound_; }

 private:
  std::shared_ptr<soundeffect> sound_;
  EffectElement* effect_ = nullptr;  // the version "3.0" element's agent contract
};

}  // namespace glimmora::sticker
