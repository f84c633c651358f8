#pragma once
// manipulatebase: what binds particle emitters to one detection trigger code (a face action or a
// hand gesture) and to the sound level. Update(def), once a frame, asks detection whether an action
// with the trigger code is present and then calls the class's hooks, which subclasses (slowdown.h,
// switch.h) and script classes extending them supply:
//
//   seen:     _ResetParameter, _SetTriggerdParam(name, curve value) per triggered callback, then
//             _OnDetected(def, offset, scale): the offset is the accumulated movement of the
//             action's centre (x, y) and rectangle diagonal (z), each step times `zoom`, the sum
//             clamped to ±`range`, plus the offset callbacks' curve values; the scale is (1, 1, 1)
//             times the scale callbacks' curve values. The first seen frame moves nothing.
//   not seen: _ResetParameter, _SetUnTriggerdParam(name, curve value) per untriggered callback,
//             _OnSilence(def); the last centre is forgotten.
//
// An observer (RegisterCallback) hears OnDetected(def, offset) and OnSilence(def) after the hooks.
// The frame time is used up to 0.067 s. Curves map the current sound level (read anew for each
// callback) through their curve function (curve.h).
//
// Constructing one asks detection for the trigger code (effective when made during the game's
// Initialize: the load switches the collected requests on), then stops the runtime's shared sound
// controller (made when absent) and loads soundA as its detect sound and soundB as its silence
// sound: the last constructed manipulator's sounds are the ones played. Exit of any manipulator stops
// and drops the controller; the others' sound requests then do nothing until a new manipulator makes
// one.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "minigame/manipulatepartical/curve.h"
#include "runtime/runtime_fwd.h"
#include "value/class_record.h"

namespace glimmora::minigame::manipulatepartical {

class soundcontrol;

class manipulatebase : public value::Object {
 public:
  static constexpr double kLongestFrame = 0.067;

  // The construction: the trigger request and the shared controller's sounds (full paths the caller
  // confined; an absent one loads nothing).
  void Construct(runtime::Runtime& runtime, std::int64_t trigger, const std::optional<std::string>& soundA,
                 const std::optional<std::string>& soundB);

  void SetZoom(double x, double y, double z) { zoom = {x, y, z}; }
  void SetRange(double x, double y, double z) { range = {x, y, z}; }
  void Update(double def);

  void PlaySound(std::int64_t soundtype);
  void StopSound();
  double GetVolume() const;

  void RegisterCallback(value::Value observer) { observer_ = std::move(observer); }
  void RegisterTriggeredCallback(const std::string& name, const value::Value& curve,
                                 const value::Value& function);
  void RegisterUnTriggeredCallback(const std::string& name, const value::Value& curve,
                                   const value::Value& function);
  void RegisterGlobalOffsetCallback(const std::string& axis, const value::Value& curve,
                                    const value::Value& function);
  void RegisterGlobalScaleCallback(const std::string& axis, const value::Value& curve,
                                   const value::Value& function);
  // Stops and drops the shared sound controller; subclasses then destroy their emitters.
  virtual void Exit();

  // The hooks (the base's do nothing).
  virtual void ResetParameter() {}
  virtual void SetTriggerdParam(const std::string& /*name*/, double /*value*/) {}
  virtual void SetUnTriggerdParam(const std::string& /*name*/, double /*value*/) {}
  virtual void OnDetected(double /*def*/, const maths::vector3& /*offset*/, const maths::vector3& /*scale*/) {
  }
  virtual void OnSilence(double /*def*/) {}

  std::int64_t trigger = 0;
  maths::vector3 zoom{1.0f}, range{1.0f};
  std::array<double, 3> globaloffset{0.0, 0.0, 0.0};
  maths::vector3 globaloffsetvector{0.0f}, globalscale{1.0f};
  const std::optional<maths::vector2>& LastCenter() const { return lastCenter_; }

 protected:
  runtime::Runtime* runtime_ = nullptr;

 private:
  struct NamedCallback {
    std::string name;
    CurveCallback callback;
  };
  std::optional<CurveCallback> CallbackOf(const value::Value& curve, const value::Value& function,
                                          const std::string& who) const;
  std::optional<CurveCallback>* AxisOf(std::array<std::optional<CurveCallback>, 3>& axes,
                                       const std::string& axis) const;
  void Detected(double def, const maths::vector2& center, double diagonal);
  void Silence(double def);
  soundcontrol* Controller() const;

  std::vector<NamedCallback> triggered_, untriggered_;
  std::array<std::optional<CurveCallback>, 3> offsetCallbacks_, scaleCallbacks_;
  std::optional<maths::vector2> lastCenter_;
  double lastDiagonal_ = 0.0;
  value::Value observer_;
};

}  // namespace glimmora::minigame::manipulatepartical
