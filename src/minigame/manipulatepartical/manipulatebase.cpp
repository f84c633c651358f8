/*
 * Turns a detected action and the sound level into offsets and scales for a particle manipulator.
 * Construct ties the object to a runtime and must come first; the curve registrations fill the
 * callbacks that Update evaluates. Update goes to Detected or Silence each frame, and both call
 * hooks by name on the object itself before telling the observer. The sound controller is shared
 * by all manipulators of a runtime.
 */
#include "minigame/manipulatepartical/manipulatebase.h"

#include <algorithm>
#include <cmath>

#include "core/logging.h"
#include "core/object_model.h"
#include "detection_sources/videodecet.h"
#include "minigame/manipulatepartical/soundcontrol.h"
#include "runtime/runtime.h"
#include "value/call_results.h"
#include "value/table.h"

namespace glimmora::minigame::manipulatepartical {
namespace {

// Whether the observer offers the operation (a table with a function of that name, by lookup).
bool Offers(const value::Value& observer, const char* name) {
  const value::TablePtr table = observer.asTable();
  // Uses get where parsing code elsewhere uses rawget, so an operation the observer inherits
  // counts too.
  return table && table->get(name).isFunction();
}

int AxisIndex(const std::string& axis) {
  if (axis == "X") return 0;
  if (axis == "Y") return 1;
  if (axis == "Z") return 2;
  return -1;
}

}  // namespace

void manipulatebase::Construct(runtime::Runtime& runtime, std::int64_t code,
                               const std::optional<std::string>& soundA,
                               const std::optional<std::string>& soundB) {
  runtime_ = &runtime;
  trigger = code;
  runtime.Get<detection_sources::videodecet>().Source().ActiveActions({code});
  // Taken from the runtime, so a new manipulator reuses the controller of an earlier one and stops
  // what it was playing before loading its own sounds. With soundB alone nothing is loaded.
  std::shared_ptr<soundcontrol>& shared = runtime.Get<SharedSoundControl>().controller;
  if (!shared) shared = std::make_shared<soundcontrol>();
  shared->Stop();
  // A sound refused (logged where it was confined) loads nothing; Setup's answer is not looked at.
  if (soundA && soundB)
    shared->Setup(*soundA, *soundB);
  else if (soundA)
    shared->DetectPlayer().LoadSound(*soundA);
}

soundcontrol* manipulatebase::Controller() const {
  return runtime_ ? runtime_->Get<SharedSoundControl>().controller.get() : nullptr;
}

void manipulatebase::PlaySound(std::int64_t soundtype) {
  if (soundcontrol* sounds = Controller()) sounds->Play(soundtype);
}

void manipulatebase::StopSound() {
  if (soundcontrol* sounds = Controller()) sounds->Stop();
}

double manipulatebase::GetVolume() const {
  return soundcontrol::GetVolume();
}

void manipulatebase::Exit() {
  if (!runtime_) return;
  std::shared_ptr<soundcontrol>& shared = runtime_->Get<SharedSoundControl>().controller;
  if (shared) shared->Stop();
  // Clears the shared slot, not just this object's use of it: other manipulators of the runtime
  // find no controller and their PlaySound does nothing until a Construct makes a new one.
  shared.reset();
}

std::optional<CurveCallback> manipulatebase::CallbackOf(const value::Value& curve,
                                                        const value::Value& function,
                                                        const std::string& who) const {
  std::optional<Curve> points = CurveOf(curve, who);
  if (!points) return std::nullopt;
  // Anything that is not a function is stored as an absent value, which makes Evaluate use the
  // linear curve.
  return CurveCallback{curve, std::move(*points), function.isFunction() ? function : value::Value()};
}

// Entries are appended, so a name registered twice is set twice per frame, in order of
// registration.
void manipulatebase::RegisterTriggeredCallback(const std::string& name, const value::Value& curve,
                                               const value::Value& function) {
  if (auto callback = CallbackOf(curve, function, "manipulatebase:RegisterTriggeredCallback"))
    triggered_.push_back({name, std::move(*callback)});
}

void manipulatebase::RegisterUnTriggeredCallback(const std::string& name, const value::Value& curve,
                                                 const value::Value& function) {
  if (auto callback = CallbackOf(curve, function, "manipulatebase:RegisterUnTriggeredCallback"))
    untriggered_.push_back({name, std::move(*callback)});
}

std::optional<CurveCallback>* manipulatebase::AxisOf(std::array<std::optional<CurveCallback>, 3>& axes,
                                                     const std::string& axis) const {
  const int index = AxisIndex(axis);
  return index < 0 ? nullptr : &axes[static_cast<std::size_t>(index)];
}

void manipulatebase::RegisterGlobalOffsetCallback(const std::string& axis, const value::Value& curve,
                                                  const value::Value& function) {
  std::optional<CurveCallback>* slot = AxisOf(offsetCallbacks_, axis);
  if (!slot) return;  // only "X", "Y" and "Z" name an axis
  // An axis holds one callback and a later one replaces it; a curve that cannot be parsed leaves
  // the earlier one in place.
  if (auto callback = CallbackOf(curve, function, "manipulatebase:RegisterGlobalOffsetCallback"))
    *slot = std::move(callback);
}

void manipulatebase::RegisterGlobalScaleCallback(const std::string& axis, const value::Value& curve,
                                                 const value::Value& function) {
  std::optional<CurveCallback>* slot = AxisOf(scaleCallbacks_, axis);
  if (!slot) return;
  if (auto callback = CallbackOf(curve, function, "manipulatebase:RegisterGlobalScaleCallback"))
    *slot = std::move(callback);
}

void manipulatebase::Update(double def) {
  if (!runtime_) return;
  // Caps the time step, so a long pause between frames does not reach the hooks at full length.
  def = std::min(def, kLongestFrame);
  const auto [seen, action] = runtime_->Get<detection_sources::videodecet>().Source().isAction(trigger);
  if (seen && action) {
    const maths::vector2 center = action->GetCenter().value_or(maths::vector2(0.0f));
    const maths::vector4 rect = action->GetRect().value_or(maths::vector4(0.0f));
    // The rectangle is read as two opposite corners, (x, y) and (z, w): (0, 0, 3, 4) gives 5. The
    // diagonal serves as the measure of depth, since it grows as the target comes nearer.
    const double diagonal = std::sqrt(double(rect.x - rect.z) * double(rect.x - rect.z) +
                                      double(rect.y - rect.w) * double(rect.y - rect.w));
    Detected(def, center, diagonal);
  } else {
    Silence(def);
  }
}

void manipulatebase::Detected(double def, const maths::vector2& center, double diagonal) {
  // The object must be owned by a shared_ptr, or shared_from_this throws.
  const value::Value self(shared_from_this());
  value::Results results;
  core::CallMethod(self, "_ResetParameter", {}, results);
  for (const NamedCallback& entry : triggered_) {
    const value::Value args[] = {value::Value(entry.name), value::Num(entry.callback.Evaluate(GetVolume()))};
    core::CallMethod(self, "_SetTriggerdParam", args, results);
  }
  // On the first frame of a sighting the last position is set to the current one, so the movement
  // is zero and the offset does not jump.
  if (!lastCenter_) {
    lastCenter_ = center;
    lastDiagonal_ = diagonal;
  }
  const std::array<double, 3> movement = {zoom.x * (double(center.x) - lastCenter_->x),
                                          zoom.y * (double(center.y) - lastCenter_->y),
                                          zoom.z * (diagonal - lastDiagonal_)};
  const double volume = GetVolume();
  for (std::size_t i = 0; i < 3; ++i) {
    const double bound = range[static_cast<int>(i)];
    // Movement accumulates within the bound, and the callback's value is added after the clamp.
    // With a range of 1, an offset of 0.9 and a movement of 0.3 the clamp gives 1, and a callback
    // of 0.5 makes it 1.5; the next frame clamps that again first. The range must not be negative,
    // as std::clamp needs its low end at or below its high end.
    globaloffset[i] = std::clamp(globaloffset[i] + movement[i], -bound, bound);
    if (offsetCallbacks_[i]) globaloffset[i] += offsetCallbacks_[i]->Evaluate(volume);
  }
  globaloffsetvector = maths::vector3(globaloffset[0], globaloffset[1], globaloffset[2]);
  const double scaleVolume = GetVolume();
  // Starts from 1 each frame, so scale does not build up as the offset does, and an axis without a
  // callback stays at 1.
  globalscale = maths::vector3(1.0f);
  for (std::size_t i = 0; i < 3; ++i)
    if (scaleCallbacks_[i])
      globalscale[static_cast<int>(i)] *= static_cast<float>(scaleCallbacks_[i]->Evaluate(scaleVolume));
  lastCenter_ = center;
  lastDiagonal_ = diagonal;
  const value::Value hookArgs[] = {value::Num(def), value::Value(globaloffsetvector),
                                   value::Value(globalscale)};
  core::CallMethod(self, "_OnDetected", hookArgs, results);
  if (Offers(observer_, "OnDetected")) {
    // The observer gets the time and offset but not the scale, which goes to the object's own hook
    // alone.
    const value::Value observerArgs[] = {value::Num(def), value::Value(globaloffsetvector)};
    core::CallMethod(observer_, "OnDetected", observerArgs, results);
  }
}

void manipulatebase::Silence(double def) {
  const value::Value self(shared_from_this());
  value::Results results;
  core::CallMethod(self, "_ResetParameter", {}, results);
  for (const NamedCallback& entry : untriggered_) {
    const value::Value args[] = {value::Value(entry.name), value::Num(entry.callback.Evaluate(GetVolume()))};
    core::CallMethod(self, "_SetUnTriggerdParam", args, results);
  }
  // Makes the next sighting start with zero movement, wherever the target reappears. The
  // accumulated offset is kept, and lastDiagonal_ needs no reset because it is set again together
  // with lastCenter_.
  lastCenter_.reset();
  const value::Value hookArgs[] = {value::Num(def)};
  core::CallMethod(self, "_OnSilence", hookArgs, results);
  if (Offers(observer_, "OnSilence")) {
    const value::Value observerArgs[] = {value::Num(def)};
    core::CallMethod(observer_, "OnSilence", observerArgs, results);
  }
}

}  // namespace glimmora::minigame::manipulatepartical
