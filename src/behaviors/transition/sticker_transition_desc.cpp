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
  const std::shared_ptr<StickerBehaviorDesc> owner = OwnerOf(OwnerArgument(args)).lock();
  self.trigger_ = StickerTriggerDesc::Make(value::ClassTableOf(self), owner);
  self.action_ = StickerActionDesc::Make(value::ClassTableOf(self), owner);
}

namespace {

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
  if (trigger_ && trigger_->Test() && action_) action_->Take();
}

void StickerTransitionDesc::Release() {
  if (trigger_) trigger_->Release();
  if (action_) action_->Release();
}

bool StickerTransitionDesc::GetBound(std::string_view name, value::Value& out) const {
  if (name == "id") {
    out = id_;
  } else if (name == "trigger") {
    out = AsValue(trigger_);
  } else if (name == "action") {
    out = AsValue(action_);
  } else {
    return false;
  }
  return true;
}

bool StickerTransitionDesc::SetBound(std::string_view name, const value::Value& value) {
  if (name == "id") {
    id_ = value;
  } else if (name == "trigger") {
    // Only a trigger takes the place; a bundle reads the stored one back into the object held here.
    if (auto trigger = std::dynamic_pointer_cast<StickerTriggerDesc>(value.asTable())) trigger_ = trigger;
  } else if (name == "action") {
    if (auto action = std::dynamic_pointer_cast<StickerActionDesc>(value.asTable())) action_ = action;
  } else {
    return false;
  }
  return true;
}

}  // namespace glimmora::behaviors::transition
