/*
 * Drives the sticker state machine: SetState switches it on and off, and each update while started
 * processes the transitions, then the mutex groups. Both lists are plain tables that may hold
 * anything, so every pass checks each element's class through ElementAs and passes over the rest.
 * The lists grow through AddTransition, AddMutexGroup and ToMutexGroup, and the tracker handles
 * are given back when the machine is destroyed.
 */
#include "behaviors/transition/sticker_behavior_desc.h"

#include "behaviors/members.h"
#include "behaviors/transition/categories.h"
#include "behaviors/transition/sticker_action_desc.h"
#include "behaviors/transition/sticker_mutex_group.h"
#include "behaviors/transition/sticker_mutex_group_item.h"
#include "behaviors/transition/sticker_transition_desc.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/text_form.h"

namespace glimmora::behaviors::transition {
namespace {

using T = StickerBehaviorDesc;

// Turns a null pointer into an absent value, so that no value wraps a null table.
value::Value AsValue(const std::shared_ptr<value::Table>& table) {
  return table ? value::Value(table) : value::Value();
}

value::ClassPtr MakeClass(value::ClassTable& classes) {
  value::ClassPtr cls = core::DefineClass<T>(core::OrvelBehavior::Class(classes), "StickerBehaviorDesc");
  PlainMember(cls, "version", value::Value("dragInt"));
  PlainMember(cls, "title");
  // The maker receives the object being edited and passes it on as the machine, so a transition
  // added in the inspector knows its owner from the start.
  ArrayMember(cls, "transitions", [&classes](const value::Value& owner) {
    auto machine = std::dynamic_pointer_cast<T>(owner.asTable());
    return AsValue(StickerTransitionDesc::Make(classes, machine));
  });
  ArrayMember(
      cls, "mutexGroups",
      [&classes](const value::Value&) { return AsValue(StickerMutexGroup::Make(classes)); }, {},
      TypeTag("defaultClosed"));
  // The setter sends an inspector choice through SetState, so choosing "Start" runs OnStart
  // instead of only changing the stored flag.
  ComboMember(
      cls, "state",
      value::Value(ChoiceList({{"Start", value::Value("started")}, {"Stop", value::Value("stopped")}})),
      Setter<T>([](T& self, const value::Value& v) { self.SetState(v); }));
  return cls;
}

}  // namespace

void DescribeStickerBehaviorDescClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<StickerBehaviorDesc>(&MakeClass);
}

void StickerBehaviorDesc::SetState(const value::Value& state) {
  // Only the exact text "started" means start; "stopped", an absent value or any other text means
  // stop.
  const bool start = state.isText("started");
  if (start == started_) return;
  // Set before the hooks run, so a nested SetState with the same state returns at once instead of
  // running them again.
  started_ = start;
  if (start)
    OnStart();
  else
    OnStop();
}

void StickerBehaviorDesc::OnStart() {
  core::LOG("StickerBehaviorDesc OnStart " + core::GetObjectID(this));
  // Elements of another class are skipped silently here; _OnUpdate is where they are reported.
  for (std::int64_t i = 1, n = transitions_->length(); i <= n; ++i)
    if (auto* transition = ElementAs<StickerTransitionDesc>(*transitions_, i)) transition->OnStart();
}

void StickerBehaviorDesc::OnStop() {
  core::LOG("StickerBehaviorDesc OnStop " + core::GetObjectID(this));
  for (std::int64_t i = 1, n = transitions_->length(); i <= n; ++i)
    if (auto* transition = ElementAs<StickerTransitionDesc>(*transitions_, i)) transition->OnStop();
}

void StickerBehaviorDesc::_OnUpdate(double) {
  // Tested once per update: if a transition stops the machine halfway, the remaining transitions
  // and all the groups are still processed in this pass.
  if (!started_) return;
  for (std::int64_t i = 1, n = transitions_->length(); i <= n; ++i) {
    if (auto* transition = ElementAs<StickerTransitionDesc>(*transitions_, i))
      transition->Process();
    else
      ReportStranger(transitions_->at(i), "transitions", "StickerTransitionDesc");
  }
  // Runs after the whole transition list, so what the transitions requested in this update comes
  // before the work of the groups.
  for (std::int64_t i = 1, n = mutexGroups_->length(); i <= n; ++i) {
    if (auto* group = ElementAs<StickerMutexGroup>(*mutexGroups_, i))
      group->Process();
    else
      ReportStranger(mutexGroups_->at(i), "mutexGroups", "StickerMutexGroup");
  }
}

// Does not look at started_, because handles can exist on a stopped machine too: picking a
// reference in the inspector makes one.
void StickerBehaviorDesc::_OnDestroy() {
  for (std::int64_t i = 1, n = transitions_->length(); i <= n; ++i)
    if (auto* transition = ElementAs<StickerTransitionDesc>(*transitions_, i)) transition->Release();
  for (std::int64_t i = 1, n = mutexGroups_->length(); i <= n; ++i)
    if (auto* group = ElementAs<StickerMutexGroup>(*mutexGroups_, i)) group->Release();
}

// Called on every update for the same element, so it remembers what it has logged for as long as
// the machine lives. A table is remembered by its address: two foreign tables in one list give two
// messages, each once.
void StickerBehaviorDesc::ReportStranger(const value::Value& element, const char* list,
                                         const char* expected) {
  const void* key = element.tablePointer() ? static_cast<const void*>(element.tablePointer()) : nullptr;
  if (key && !reported_.insert(key).second) return;
  // A value that is no table has no address to remember, so the list name's pointer stands in: a
  // number and a text in "transitions" give one message together. This relies on each list's name
  // being passed from a single place as the same literal.
  if (!key && !reported_.insert(list).second) return;
  std::string kind = core::GetTypeNameText(element);
  // Values without a type name are described by their basic kind, so the message always has
  // something to call them.
  if (kind.empty()) kind = std::string(value::KindName(element.kind()));
  core::ERROR("StickerBehaviorDesc " + core::GetObjectID(this) + ": an element of " + list + " is a " + kind +
              ", not a " + expected + "; it is passed over");
}

void StickerBehaviorDesc::ToMutexGroup(const StickerActionDesc& action) {
  // Appended before the sub-actions are looked at, so an action with no matching sub-action still
  // yields an empty group.
  std::shared_ptr<StickerMutexGroup> group = AddMutexGroup();
  const value::TablePtr& list = action.list();
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) {
    auto* sub = ElementAs<StickerActionDesc>(*list, i);
    // Inner nodes are skipped and not searched: a list of "content", "random" and "behavior"
    // sub-actions gives two items, whatever the "random" one contains.
    if (!sub || (sub->category() != Category::Content && sub->category() != Category::Behavior)) continue;
    std::shared_ptr<StickerMutexGroupItem> item = StickerMutexGroupItem::Make(value::ClassTableOf(*this));
    const value::Value& provider =
        sub->category() == Category::Content ? sub->refs().content : sub->refs().behavior;
    // The item gets the category, the matching provider and the property; the sub-action's On or
    // Off value is not passed on.
    item->Fill(sub->category(), provider, sub->property());
    group->Append(item);
  }
}

std::shared_ptr<StickerTransitionDesc> StickerBehaviorDesc::AddTransition() {
  // The new transition needs its machine as a shared pointer, so this object must itself be owned
  // by one when the method is called.
  auto machine = std::dynamic_pointer_cast<T>(shared_from_this());
  std::shared_ptr<StickerTransitionDesc> transition =
      StickerTransitionDesc::Make(value::ClassTableOf(*this), machine);
  transitions_->push(AsValue(transition));
  return transition;
}

std::shared_ptr<StickerMutexGroup> StickerBehaviorDesc::AddMutexGroup() {
  // Made without an owner argument, unlike a transition.
  std::shared_ptr<StickerMutexGroup> group = StickerMutexGroup::Make(value::ClassTableOf(*this));
  mutexGroups_->push(AsValue(group));
  return group;
}

std::span<const BoundField<T>> StickerBehaviorDesc::BoundFields() {
  // Static because the returned span only points at the array, which must outlive the call. The
  // state stands last and is written through SetState: with the fields set in this order,
  // "started" runs OnStart over transitions that are already in place.
  static constexpr BoundField<T> kFields[] = {
      bound::Field<&T::version_>("version"),
      bound::Field<&T::title_>("title"),
      bound::Field<&T::transitions_>("transitions"),
      bound::Field<&T::mutexGroups_>("mutexGroups"),
      {"state", [](const T& self) { return value::Value(self.started_ ? "started" : "stopped"); },
       [](T& self, const value::Value& v) { self.SetState(v); }}};
  return kFields;
}

}  // namespace glimmora::behaviors::transition
