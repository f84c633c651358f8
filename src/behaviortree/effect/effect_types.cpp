/*
 * Gives six native object types of the effect nodes their type records. Each Type() builds its
 * record on the first call and returns that same record from then on, so the reference stays valid
 * and equal between calls. PersonTarget and TargetOwner hand it out for an instance through
 * BoundType, which calls Type().
 */
#include "behaviortree/effect/person_target.h"
#include "behaviortree/effect/resources.h"

namespace glimmora::behaviortree::effect {

const value::NativeTypeRecord& PersonTarget::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("PersonTarget", nullptr);
  return *record;
}

const value::NativeTypeRecord& TargetOwner::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("TargetOwner", nullptr);
  return *record;
}

const value::NativeTypeRecord& EffectModel::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("EffectModel", nullptr);
  return *record;
}

const value::NativeTypeRecord& PhysicsSet::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("PhysicsSet", nullptr);
  return *record;
}

const value::NativeTypeRecord& Emitter::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("Emitter", nullptr);
  return *record;
}

const value::NativeTypeRecord& EffectSound::Type() {
  static const value::NativeTypePtr record = value::MakeNativeType("EffectSound", nullptr);
  return *record;
}

}  // namespace glimmora::behaviortree::effect
