/*
 * Joins one trigger to one action and passes the life-cycle calls to both, trigger first.
 * Construction makes both parts with the same owner, and loading stored members may put others of
 * the right type in their place. Each frame's work is a single test followed, if it holds, by the
 * action.
 */
#include "behaviors/transition/sticker_transition_desc.h"

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/sticker_trigger_desc.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {

using T = StickerTransitionDesc;

// The constructor: a trigger and an action with the owning machine.
void InitTransition(T& self, const value::Values& args) {
  // The weak owner is locked once and held until both parts are made, so they get the same
  // machine. If it is gone, both get a null owner.
  const std::shared_ptr<StickerBehaviorDesc> owner = OwnerOf(OwnerArgument(args)).lock();
  self.trigger_ = StickerTriggerDesc::Make(value::ClassTableOf(self), owner);
  self.action_ = StickerActionDesc::Make(value::ClassTableOf(self), owner);
}

namespace {

// A missing part becomes an empty value instead of a value that wraps a null table.
template <class Part>
value::Value AsValue(const std::shared_ptr<Part>& part) {
  return part ? value::Value(std::static_pointer_cast<value::Table>(part)) : value::Value();
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls =
      core::DefineClass<T>(core::OrvelBehavior::Class(classes), "StickerTransitionDesc", &InitTransition);
  PlainMember(cls, "id");
  PlainMember(cls, "trigger", ShowItemTag(ShallShowByCategoryRule()));
  PlainMember(cls, "action", ShowItemTag(ShallShowByCategoryRule()));
  return cls;
}

}  // namespace

void DescribeStickerTransitionDescClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<StickerTransitionDesc>(&MakeClass);
}

std::shared_ptr<StickerTransitionDesc> StickerTransitionDesc::Make(
    const value::ClassTable& classes, const std::shared_ptr<StickerBehaviorDesc>& owner) {
  // The owner travels as the first constructor argument, which InitTransition reads back through
  // OwnerArgument.
  return core::ConstructAs<T>(Class(classes), {AsValue(owner)});
}

void StickerTransitionDesc::OnStart() {
  if (trigger_) trigger_->OnStart();
  if (action_) action_->OnStart();
}

void StickerTransitionDesc::OnStop() {
  if (trigger_) trigger_->OnStop();
  if (action_) action_->OnStop();
}

void StickerTransitionDesc::Process() {
  // The tests run left to right: the action is taken only after the trigger has held, while a
  // trigger without an action is still tested and has no effect.
  if (trigger_ && trigger_->Test() && action_) action_->Take();
}

void StickerTransitionDesc::Release() {
  if (trigger_) trigger_->Release();
  if (action_) action_->Release();
}

std::span<const BoundField<T>> StickerTransitionDesc::BoundFields() {
  // The array is static because the returned span only points at it and must stay valid after the
  // call.
  static constexpr BoundField<T> kFields[] = {
      bound::Field<&T::id_>("id"),
      {"trigger", bound::Read<&T::trigger_>,
       [](T& self, const value::Value& v) {
         // Only a trigger takes the place; a bundle reads the stored one back into the object held here.
         if (auto trigger = std::dynamic_pointer_cast<StickerTriggerDesc>(v.asTable()))
           self.trigger_ = trigger;
       }},
      {"action", bound::Read<&T::action_>, [](T& self, const value::Value& v) {
         // A value that is not an action fails the cast and leaves the present action in place, so
         // a bad stored value cannot empty the member.
         if (auto action = std::dynamic_pointer_cast<StickerActionDesc>(v.asTable())) self.action_ = action;
       }}};
  return kFields;
}

}  // namespace glimmora::behaviors::transition
