#pragma once
// The resources that person targets load for the effect nodes, as the nodes drive them. The
// engine's model nodes, physics sets, particle emitters and sound players answer these.
#include "maths/maths.h"
#include "value/native_object.h"
#include "value/native_type_record.h"

#include <optional>
#include <string>

namespace glimmora::behaviortree::effect {

// The animation states a model answers from UpdateAnimation.
enum class AnimationState { Stopped, Playing, Done, Error };

class EffectModel : public value::NativeObject {
 public:
  virtual void SetLocalTransform(const maths::vector3& position, const maths::Quaternion& rotation,
                                 const maths::vector3& scale) = 0;
  virtual void SetShow(bool show) = 0;
  virtual void SetLoop(bool loop) = 0;
  virtual void SetAnimationInterval(double frameBegin, double frameEnd) = 0;
  virtual void Reset(std::optional<double> frame) = 0;
  virtual void Play() = 0;
  virtual void Stop() = 0;
  virtual AnimationState UpdateAnimation(double seconds) = 0;

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class PhysicsSet : public value::NativeObject {
 public:
  virtual void EnablePhysics() = 0;
  virtual void DisablePhysics() = 0;
  // The number of faces changed: the motion starts again (when on).
  virtual void OnHeadIndexChange() = 0;

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class Emitter : public value::NativeObject {
 public:
  virtual void SetLocalPosition(const maths::vector3& position) = 0;
  virtual void Update(double seconds) = 0;
  virtual void AsyncUpdate(double seconds) = 0;
  virtual void SetShow(bool show) = 0;
  virtual void Reset() = 0;
  virtual void SetParamMultipiler(const std::string& name, double multiplier) = 0;
  virtual maths::vector3& GlobalOffset() = 0;
  virtual maths::vector3& GlobalScale() = 0;
  virtual void SetGlobalOffset(const maths::vector3& offset) = 0;
  virtual void SetGlobalScale(const maths::vector3& scale) = 0;

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

class EffectSound : public value::NativeObject {
 public:
  // loop: 0 plays endlessly; ignored while playing.
  virtual void PlaySound(int loop) = 0;
  virtual void StopSound() = 0;
  virtual bool isPlaying() = 0;

 public:
  static const value::NativeTypeRecord& Type();

 protected:
  const value::NativeTypeRecord* BoundType() const override { return &Type(); }
};

}  // namespace glimmora::behaviortree::effect
