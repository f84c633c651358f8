#include "behaviortree/effect/action_record.h"
#include "behaviortree/effect/person_target.h"
#include "behaviortree/effect/resources.h"

namespace glimmora::behaviortree::effect {

const core::NativeTypeRecord& PersonTarget::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("PersonTarget", nullptr);
  return *record;
}

const core::NativeTypeRecord& TargetOwner::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("TargetOwner", nullptr);
  return *record;
}

const core::NativeTypeRecord& EffectModel::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("EffectModel", nullptr);
  return *record;
}

const core::NativeTypeRecord& PhysicsSet::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("PhysicsSet", nullptr);
  return *record;
}

const core::NativeTypeRecord& Emitter::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("Emitter", nullptr);
  return *record;
}

const core::NativeTypeRecord& EffectSound::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("EffectSound", nullptr);
  return *record;
}

const core::NativeTypeRecord& ActionRecord::Type() {
  static const core::NativeTypePtr record = core::MakeNativeType("ActionRecord", nullptr);
  return *record;
}

}  // namespace glimmora::behaviortree::effect
