#pragma once
// StickerElement: what every element manager (and every per-entry element) answers to the
// container that built it, a head target or the shared container. The container parses it once,
// attaches it to its node, then shows, hides, updates and finally releases it, in the order of its
// `assets`. Only version "3.0" transitions look elements up by name (getAsset).
//
// Elements that serve a kind with further operations answer them here too: sounds StopSound, hair
// colour FixUpdate, makeup overlays GetMakeuptype and SetMakeupStrength. The defaults do nothing.
// A version "3.0" per-entry element (sound, particle) is also an EffectElement (AsEffectElement),
// so that its container can wrap it in an EffectAgent named by the entry.
#include <cstdint>
#include <optional>
#include <string_view>

#include "sticker/agent/effect_element.h"
#include "sticker/headtarget/parse_parameters.h"
#include "value/value.h"

namespace glimmora::sticker {

class EffectAgent;

class StickerElement {
 public:
  virtual ~StickerElement() = default;

  // Builds what the input asks for; false when something it needs cannot be read.
  virtual bool ParseConfig(const value::Value& input, ParseParameters& parameters) = 0;
  virtual void SetRootNode(render::VirtualNode& node) = 0;
  virtual void SetShow(bool isshow) = 0;
  virtual void Update(double timespan, const HeadState& head) = 0;
  virtual void ReleaseResource() = 0;

  virtual void FixUpdate() {}
  // The agent of the element of that name, or null (elements without named parts answer null).
  virtual EffectAgent* getAsset(std::string_view /*name*/) { return nullptr; }
  virtual void StopSound() {}
  virtual std::optional<std::int64_t> GetMakeuptype() const { return std::nullopt; }
  virtual void SetMakeupStrength(double /*strength*/) {}
  // This element as the contract an EffectAgent drives, or null for a manager.
  virtual EffectElement* AsEffectElement() { return nullptr; }
};

}  // namespace glimmora::sticker
