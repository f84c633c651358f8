/*
 * Adds a state word to the plain particle sticker: the playback calls set it and TestTrigger hands
 * out each change once.
 */
#include "sticker/particle/particle3.h"

#include "sticker/headtarget/config_keys.h"

namespace glimmora::sticker {

particle3::particle3(runtime::Runtime& runtime, std::shared_ptr<render::CameraNode> camera)
    : particle(runtime, std::move(camera)) {}

bool particle3::ParseConfig(const value::Value& config, ParseParameters& para) {
  particlename = TextKey(config, "name");
  return particle::ParseConfig(config, para);
}

void particle3::SetState(const std::string& state) {
  // Without this check, repeated Play calls would announce the same state again and again.
  if (state == cur_state3) return;
  cur_state3 = state;
  changed = true;
}

void particle3::Play() {
  SetState("playing");
  particle::Play();
}

void particle3::Hide() {
  SetState("invisible");
  Stop();
}

void particle3::Stop() {
  particle::SetShow(false);
}

std::optional<std::string> particle3::TestTrigger() {
  if (!changed) return std::nullopt;
  // Only the latest word survives: playing followed by paused before a poll reports just paused.
  changed = false;
  return cur_state3;
}

}  // namespace glimmora::sticker
