/*
 * Runs an action tree: Take dispatches on the category, inner nodes pass the call down to one or
 * all of their sub-actions, and leaves hand a property and value to the tracker handle. InitAction
 * sets the owner and ties the inspector button back to this action, whose press is forwarded to
 * the owning machine. Class registration describes the same members that GetBound and SetBound
 * serve by name.
 */
#include "behaviors/transition/sticker_action_desc.h"

#include "behaviors/members.h"
#include "behaviors/transition/editor_rules.h"
#include "behaviors/transition/sticker_behavior_btn.h"
#include "behaviors/transition/sticker_behavior_desc.h"
#include "behaviors/transition/tree_members.h"
#include "core/helpers/shared_random.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::behaviors::transition {

using T = StickerActionDesc;

// The constructor: the owner, and the button bound to this action (held weakly, so the button does
// not keep its action alive).
void InitAction(T& self, const value::Values& args) {
  self.SetBound("root", OwnerArgument(args));
  // shared_from_this needs an object already owned by a shared pointer, so this binding is done in
  // the initialiser and not in the C++ constructor.
  std::weak_ptr<T> action = std::dynamic_pointer_cast<T>(self.shared_from_this());
  self.toMutexGroup_ = StickerBehaviorBtn::Make(value::ClassTableOf(self), [action] {
    if (auto held = action.lock()) held->ToMutexGroup();
  });
}

namespace {

value::ClassPtr MakeClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineRuntimeClass<T>(runtime, core::OrvelBehavior::Class(classes),
                                                    "StickerActionDesc", &InitAction);
  // The calls from here on declare the members in their stored order, root first and toMutexGroup
  // last; keep that order when adding one.
  OwnerAndCategoryMembers(cls, classes,
                          value::Value(ChoiceList({{"All", value::Value("all")},
                                                   {"Random", value::Value("random")},
                                                   {"Sequential", value::Value("sequential")},
                                                   {"Content", value::Value("content")},
                                                   {"Behavior", value::Value("behavior")}})));
  ProviderMembers<T>(cls, classes);
  ComboMember(cls, "property", LeafPropertyChoices());
  ComboMember(cls, "value",
              value::Value(ChoiceList({{"On", value::Bool(true)}, {"Off", value::Bool(false)}})));
  SubNodeListMember<T>(cls, classes);
  PlainMember(cls, "toMutexGroup", TypeTag("button"));
  return cls;
}

}  // namespace

void DescribeStickerActionDescClass(runtime::Runtime& runtime, value::ClassTable& classes) {
  // The maker holds both arguments by reference, so the runtime and the class table must outlive
  // every use of it.
  classes.DescribeScriptClass<StickerActionDesc>(
      [&runtime, &classes] { return MakeClass(runtime, classes); });
}

const value::ClassPtr& StickerActionDesc::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<StickerActionDesc>();
}

std::shared_ptr<StickerActionDesc> StickerActionDesc::Make(
    const value::ClassTable& classes, const std::shared_ptr<StickerBehaviorDesc>& owner) {
  return core::ConstructAs<T>(Class(classes), OwnerArguments(owner));
}

void StickerActionDesc::Take() {
  switch (category_.kind) {
    case Category::All:
      // The length is read once, so sub-actions appended while this pass runs wait for the next
      // Take.
      for (std::int64_t i = 1, n = list_->length(); i <= n; ++i)
        if (T* sub = Sub(i)) sub->Take();
      return;
    case Category::Random: {
      const std::int64_t n = list_->length();
      // UniformInt needs a range with at least one number; an empty list would ask for 1 to 0.
      if (n == 0) return;
      const std::int64_t pick = runtime_.Get<core::SharedRandom>().UniformInt(1, n);
      // The draw covers every position, so one that lands on an element of another class takes
      // nothing this time; there is no second draw.
      if (T* sub = Sub(pick)) sub->Take();
      return;
    }
    case Category::Sequential:
      TakeSequential();
      return;
    case Category::Content:
    case Category::Behavior:
      TakeLeaf();
      return;
    // A category outside the five offered by the inspector takes nothing.
    default:
      return;
  }
}

// Takes one sub-action per call and wraps around: with three sub-actions the counter goes 1, 2, 3
// and back to 1. If it stands at 3 when the list shrinks to two, that call only resets it to 1.
void StickerActionDesc::TakeSequential() {
  const std::int64_t n = list_->length();
  if (n == 0) return;
  if (seqentialCounter_ > n) {
    // The list was shortened past the counter: nothing this time, the first one next.
    seqentialCounter_ = 1;
    return;
  }
  T* sub = Sub(seqentialCounter_);
  // Advanced before the sub-action is taken, so a position holding an element of another class
  // still uses up its turn, and a nested call on this action would continue with the next one.
  seqentialCounter_ = seqentialCounter_ < n ? seqentialCounter_ + 1 : 1;
  if (sub) sub->Take();
}

void StickerActionDesc::TakeLeaf() {
  // Tested for absence, not for truth: the "Off" choice stores false, which is as much a request
  // as true.
  if (value_.isAbsent() || property_.isAbsent()) return;
  // Without a usable handle the request is dropped, not kept for a later frame.
  if (core::ObjectStateWrapper* handle = LeafHandle()) handle->SetNextProp(property_, value_);
}

void StickerActionDesc::ToMutexGroup() {
  // The locked pointer keeps the machine alive during the call; with no machine left, the button
  // does nothing.
  if (std::shared_ptr<StickerBehaviorDesc> owner = root()) owner->ToMutexGroup(*this);
}

bool StickerActionDesc::GetBound(std::string_view name, value::Value& out) const {
  if (GetTreeBound(name, out)) return true;
  if (name == "value") {
    out = value_;
  } else if (name == "toMutexGroup") {
    out =
        toMutexGroup_ ? value::Value(std::static_pointer_cast<value::Table>(toMutexGroup_)) : value::Value();
  } else if (name == "seqentialCounter") {
    out = value::Int(seqentialCounter_);
  } else {
    return false;
  }
  return true;
}

bool StickerActionDesc::SetBound(std::string_view name, const value::Value& value) {
  if (SetTreeBound(name, value)) return true;
  if (name == "value") {
    // For the names accepted below without a write the result is still true, because false means
    // that the name is unknown.
    value_ = value;
  } else if (name == "toMutexGroup" || name == "seqentialCounter") {
    // The button stays bound to this action (a bundle reads it back into this very object); the
    // counter is the action's own.
  } else {
    return false;
  }
  return true;
}

}  // namespace glimmora::behaviors::transition
