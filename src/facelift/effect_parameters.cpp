/*
 * Ties a post effect's parameters to its warp material: Register is tried until GetMaterial
 * succeeds and then registers the slots once, and Send drops values for slots without a setter.
 */
#include "facelift/effect_parameters.h"

#include <string>

#include "render/nodes/post_effect.h"

namespace glimmora::facelift {

void EffectParameters::Reset(std::shared_ptr<render::PostEffect> post) {
  post_ = std::move(post);
  // Without this the new effect would never get its slots, since Register returns early once the
  // flag is set.
  registered_ = false;
}

bool EffectParameters::Register() {
  if (registered_ || !post_ || !post_->post || !post_->post->GetMaterial(material_)) return false;
  for (const char* slot : slots_) post_->RegisterParameter(slot, std::string(material_));
  registered_ = true;
  return true;
}

void EffectParameters::Send(const char* slot, const value::Value& value) const {
  if (post_ && post_->HasSetter(slot)) post_->Set(slot, value);
}

}  // namespace glimmora::facelift
