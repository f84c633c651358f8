/*
 * Turns detected finger actions into up to three ripples that a post effect draws. Update advances
 * the clock, lets StartsRipple and Start assign slots, derives the radii from the start times and
 * has Send write the slots to the effect. `num_` counts slots from 1 while the array counts from
 * 0. Slot times are readings of `time_`, so the two must be reset together.
 */
#include "filter/builtin/ripple_main.h"

#include <cmath>

#include "core/helpers/shared_random.h"
#include "core/logging.h"
#include "detection_defined/defined.h"
#include "detection_sources/base_video_detect.h"
#include "filter/api/script_objects.h"
#include "platform/corelib/file_system.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr double kStartDensities[] = {20.0, 21.0, 20.0};

maths::vector3 Triple(const std::array<RippleSlot, 3>& slots, double RippleSlot::*field) {
  return {static_cast<float>(slots[0].*field), static_cast<float>(slots[1].*field),
          static_cast<float>(slots[2].*field)};
}

}  // namespace

void RippleMain::Initialize(const value::Value& camera, const value::Value& rootconfig) {
  effect_.Create(services_.objects.CameraOf(camera), services_.files, "docs:filter/ripple/filter/resource",
                 "ripple", "ripple.material",
                 {"UNIFORM_TIME", "UNIFORM_POINT", "UNIFORM_RADIUS", "UNIFORM_WAVEWIDTH", "UNIFORM_DISFACTOR",
                  "UNIFORM_AMPFACTOR"});
  for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].disfactor = kStartDensities[i];
  effect_.Set("UNIFORM_POINT", value::Value(maths::vector2array{}));
  effect_.SetNumber("UNIFORM_TIME", 0.0);
  effect_.SetNumber("UNIFORM_WAVEWIDTH", kWaveWidth);
  effect_.Set("UNIFORM_DISFACTOR", value::Value(Triple(slots_, &RippleSlot::disfactor)));
  effect_.Set("UNIFORM_AMPFACTOR", value::Value(Triple(slots_, &RippleSlot::ampfactor)));
  effect_.Set("UNIFORM_RADIUS", value::Value(Triple(slots_, &RippleSlot::r)));
  const value::TablePtr config = rootconfig.asTable();
  const value::TablePtr filter = config ? config->rawget("filter").asTable() : nullptr;
  const value::Value sound = filter ? filter->rawget("Sound") : value::Value();
  if (const std::string* clip = sound.asString())
    core::LOG("ripplemain: sound " + services_.files.PathAssembly("ress:" + *clip).value_or("ress:" + *clip));
  // Null when the configuration names no clip or the clip cannot be resolved, which is why each
  // later use of `sound_` tests it first.
  sound_ = LoadPackageSound(services_.sounds, services_.files, sound, "ripplemain", "Sound");
  services_.detection.ActiveActions({detection_defined::triggerType::IndexFinger});
}

bool RippleMain::StartsRipple(const detection::actioninfo& action) const {
  if (action.GetActionID() != detection_defined::triggerType::IndexFinger || !action.GetRect()) return false;
  const maths::vector4& rect = *action.GetRect();
  // In the rectangle's own precision, so a diagonal of exactly the finger size does not count.
  const float diagonal = std::hypot(rect.z - rect.x, rect.w - rect.y);
  // A rectangle 0.06 wide and 0.09 high has a diagonal of about 0.108 and passes the first test.
  // The second spaces the ripples: at 0.85 a second a radius passes 0.75 after about 0.88 s.
  return diagonal > static_cast<float>(kFingerSize) && Slot(num_).r > kRestartRadius;
}

void RippleMain::Start(const detection::actioninfo& action) {
  // Steps 1 to 2, 2 to 3 and 3 back to 1, so the oldest slot is reused.
  num_ = num_ % 3 + 1;
  RippleSlot& slot = slots_[static_cast<std::size_t>(num_ - 1)];
  slot.t = time_;
  slot.center = action.GetCenter().value_or(maths::vector2(0.0f, 0.0f));
  slot.ampfactor = static_cast<double>(services_.random.UniformInt(5, 8)) * 0.1;
  slot.disfactor = static_cast<double>(services_.random.UniformInt(20, 25));
  if (sound_) {
    // PlaySound starts only while not playing, so the stop lets a clip still running begin again.
    sound_->StopSound();
    sound_->PlaySound(1);
  }
}

void RippleMain::Update(double dt) {
  if (!effect_.Made()) return;
  time_ += dt;
  for (const detection_sources::ActionList& person : services_.detection.GetActions())
    for (const auto& action : person)
      if (action && StartsRipple(*action)) Start(*action);
  // Radii are computed after the starts, so a ripple begun in this update is sent with radius 0.
  for (RippleSlot& slot : slots_) slot.r = (time_ - slot.t) * kSpeed;
  Send();
}

void RippleMain::Send() {
  effect_.Set("UNIFORM_RADIUS", value::Value(Triple(slots_, &RippleSlot::r)));
  effect_.Set("UNIFORM_AMPFACTOR", value::Value(Triple(slots_, &RippleSlot::ampfactor)));
  effect_.Set("UNIFORM_DISFACTOR", value::Value(Triple(slots_, &RippleSlot::disfactor)));
  maths::vector2array points;
  // Maps -1..1 to 0..1: 0 becomes 0.5, and the idle centre of -10 becomes -4.5, outside the
  // picture.
  for (const RippleSlot& slot : slots_) points.PushBack(slot.center * 0.5f + maths::vector2(0.5f, 0.5f));
  effect_.Set("UNIFORM_POINT", value::Value(std::move(points)));
  effect_.SetNumber("UNIFORM_TIME", time_ * kTimeFactor);
}

void RippleMain::ResetSlots() {
  for (RippleSlot& slot : slots_) {
    slot.t = 0.0;
    slot.center = maths::vector2(-10.0f, -10.0f);
    // Above kRestartRadius, so a finger in the next update can start a ripple at once; that update
    // then recomputes the radius from `t`.
    slot.r = 2.0;
  }
}

void RippleMain::OnRecordStart() {
  time_ = 0.0;
  ResetSlots();
  num_ = 1;
  if (sound_) sound_->StopSound();
}

void RippleMain::Exit() {
  effect_.Delete();
  if (sound_) sound_->StopSound();
}

}  // namespace glimmora::filter
