#pragma once
// The parameters a face-lift driver registers on its post effect against the effect's warp material,
// and the writes through them. The effect's material exists once a GPU host started the effect; an
// effect made ready before the host existed starts later, so registering is tried again until it
// takes. A write without a registered parameter (no GPU host, or no effect) goes nowhere.
#include <memory>
#include <span>
#include <string_view>

#include "render/render_fwd.h"
#include "value/value.h"

namespace glimmora::facelift {

class EffectParameters {
 public:
  EffectParameters(std::string_view material, std::span<const char* const> slots)
      : material_(material), slots_(slots) {}

  // A new effect (or none), nothing registered on it yet.
  void Reset(std::shared_ptr<render::PostEffect> post);
  // Registers the slots, in order, once the material exists; true only on the call that did.
  bool Register();
  void Send(const char* slot, const value::Value& value) const;

  const std::shared_ptr<render::PostEffect>& post() const { return post_; }

 private:
  std::string_view material_;
  std::span<const char* const> slots_;
  std::shared_ptr<render::PostEffect> post_;
  bool registered_ = false;
};

}  // namespace glimmora::facelift
