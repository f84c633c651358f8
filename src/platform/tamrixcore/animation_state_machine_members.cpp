/*
 * Installs the type records of the state machine classes, then binds their members and methods,
 * and the animation component's machine operations, under the names scripts use. Lists cross the
 * border as tables: a getter wraps the shared handles in a new table, and a setter checks a whole
 * table before any of it reaches the object. A refused list leaves the object as it was and
 * answers false. Replacing a machine's list also relinks that machine.
 */
#include "platform/tamrixcore/animation_state_machine_members.h"

#include <optional>
#include <vector>

#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/animation_state_machine.h"
#include "value/class_builder.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

using value::NativeType;
using value::Value;

// The table is new on each read, so adding to it or removing from it does not change the owner's
// vector; the list has to be stored back for that. The entries are handles to the same objects the
// owner holds.
template <class T>
Value ListOf(const std::vector<std::shared_ptr<T>>& items) {
  value::TablePtr list = value::Table::Make();
  for (const auto& item : items) list->push(Value(value::NativePtr(item)));
  return Value(list);
}

// A list of live objects of T, from 1 on; none when the value is no list or holds anything else.
template <class T>
std::optional<std::vector<std::shared_ptr<T>>> ItemsOf(const Value& v) {
  // A value that is no table gives nothing, while an empty table gives an empty vector; the second
  // is a valid store and clears the list.
  const value::Table* list = v.tablePointer();
  if (!list) return std::nullopt;
  std::vector<std::shared_ptr<T>> items;
  for (std::int64_t i = 1, n = list->length(); i <= n; ++i) {
    auto item = list->at(i).asHandleOf<T>();
    // One bad entry refuses the whole list: with three entries and the second one released, the
    // loop ends at i = 2 and the first, already read, is dropped with `items`.
    if (!item || item->isReleased()) return std::nullopt;
    items.push_back(std::move(item));
  }
  return items;
}

// A list member: its entries as a list, replaced by a stored list (then `after`).
template <class Owner, class T, class After>
auto ListSetter(std::vector<std::shared_ptr<T>> Owner::*field, After after) {
  // Both captures are by value, because the returned setter lives on in the class table after this
  // call has ended.
  return [field, after](Owner& owner, const Value& v) {
    auto items = ItemsOf<T>(v);
    if (!items) return false;
    owner.*field = std::move(*items);
    // Runs with the new list already in place, so that a relink works on the new entries and not
    // on those just replaced.
    after(owner);
    return true;
  };
}

Value Texts(const std::vector<std::string>& texts) {
  value::TablePtr list = value::Table::Make();
  for (const std::string& text : texts) list->push(Value(text));
  return Value(list);
}

// The static id, read and given by scripts.
template <class T>
void BindIds(value::ClassTable& classes) {
  // The lambdas take T itself, so the same two bindings compile whether T declares these methods
  // or inherits them.
  value::ClassBuilder<T>(classes)
      .Method("GetStaticID", [](const T& t) { return t.GetStaticID(); })
      .Method("SetStaticID", [](T& t, const std::string& id) { t.SetStaticID(id); });
}

void BindParts(value::ClassTable& classes) {
  BindIds<MachineState>(classes);
  BindIds<MachineCondition>(classes);
  BindIds<MachineTransition>(classes);
  BindIds<MachineParameter>(classes);
  BindIds<AnimationStateMachine>(classes);
  // Motion can be assigned as a member or passed to the SetMotion method; both end in the same
  // setter.
  value::ClassBuilder<MachineState>(classes)
      .Member("Name", &MachineState::Name, &MachineState::SetName)
      .Member("Motion", &MachineState::Motion, &MachineState::SetMotion)
      .Method("SetMotion", &MachineState::SetMotion)
      .Method("MotionName", &MachineState::MotionName);
  value::ClassBuilder<MachineCondition>(classes)
      .Member("ParamIndex", &MachineCondition::ParamIndex)
      .Member("ExitTime", &MachineCondition::ExitTime);
  // The static Type() of this class already gives its type record, so the script member "Type"
  // reaches the field ParamType through lambdas.
  value::ClassBuilder<MachineParameter>(classes)
      .Member(
          "Type", [](const MachineParameter& p) { return p.ParamType; },
          [](MachineParameter& p, std::int64_t type) { p.ParamType = type; })
      .Member("Name", &MachineParameter::Name)
      .Member("FloatValue", &MachineParameter::FloatValue)
      .Member("IntValue", &MachineParameter::IntValue)
      .Member("BoolValue", &MachineParameter::BoolValue);
  // Storing Conditions needs no further step, hence the empty function; the lists of a machine, by
  // contrast, relink after each store.
  value::ClassBuilder<MachineTransition>(classes)
      .Member("SrcId", &MachineTransition::SrcId, &MachineTransition::SetSrcId)
      .Member("DstId", &MachineTransition::DstId, &MachineTransition::SetDstId)
      .Member("Duration", &MachineTransition::Duration)
      .Member(
          "Conditions", NativeType::DT_OBJECT,
          [](const MachineTransition& t) { return ListOf(t.Conditions); },
          ListSetter(&MachineTransition::Conditions, [](MachineTransition&) {}))
      .Method("AddCondition", &MachineTransition::AddCondition)
      .Method("RemoveCondition", &MachineTransition::RemoveCondition)
      .Method("RemoveConditionById", &MachineTransition::RemoveConditionById)
      .Method("GetConditionById", &MachineTransition::GetConditionById);
  // Shared by States, Transitions and Parameters. Since each of the three stores relinks, the last
  // of them runs Relink with all the lists in place, in whatever order they were stored.
  const auto relink = [](AnimationStateMachine& m) { m.Relink(); };
  value::ClassBuilder<AnimationStateMachine>(classes)
      .Member(
          "States", NativeType::DT_OBJECT, [](const AnimationStateMachine& m) { return ListOf(m.States); },
          ListSetter(&AnimationStateMachine::States, relink))
      .Member(
          "Transitions", NativeType::DT_OBJECT,
          [](const AnimationStateMachine& m) { return ListOf(m.Transitions); },
          ListSetter(&AnimationStateMachine::Transitions, relink))
      .Member("DefaultStateId", &AnimationStateMachine::DefaultStateId,
              &AnimationStateMachine::SetDefaultStateId)
      .Member(
          "Parameters", NativeType::DT_OBJECT,
          [](const AnimationStateMachine& m) { return ListOf(m.Parameters); },
          ListSetter(&AnimationStateMachine::Parameters, relink))
      .Method("IsInTransition", [](const AnimationStateMachine& m) { return m.IsInTransition(); })
      .Method("IsPlayFinish", &AnimationStateMachine::IsPlayFinish)
      .Method("IsRunning", &AnimationStateMachine::IsRunning);
}

// The machine numbers these operations take count from 0, while the StateMachines list a script
// reads counts from 1: the entry at 1 in that list is machine 0 here.
void BindComponentOperations(value::ClassTable& classes) {
  using A = AnimationComponent;
  value::ClassBuilder<A>(classes)
      // Absent without a machine, so a component without one stores nothing for them.
      .Member(
          "StateMachines", NativeType::DT_OBJECT,
          [](const A& a) { return a.StateMachines().empty() ? Value() : ListOf(a.StateMachines()); },
          [](A& a, const Value& v) {
            // Keeps the same contract as ListSetter but hands the list to SetStateMachines, which
            // must stop the old machines and relink the new ones around the swap.
            auto machines = ItemsOf<AnimationStateMachine>(v);
            if (!machines) return false;
            a.SetStateMachines(std::move(*machines));
            return true;
          })
      .Method("CreateStateMachine", &A::CreateStateMachine)
      .Method("RemoveStateMachine", &A::RemoveStateMachine)
      .Method("CreateState", &A::CreateState)
      .Method("RemoveState", &A::RemoveState)
      .Method("InsertState", &A::InsertState)
      .Method("GetStateById", &A::GetStateById)
      .Method("SetDefaultState", &A::SetDefaultState)
      .Method("GetDefaultState", &A::GetDefaultState)
      .Method("CreateTransition",
              [](A& a, std::int64_t machine, const std::shared_ptr<MachineState>& from,
                 const std::shared_ptr<MachineState>& to) {
                // The component takes both states by reference, so a missing one is caught here
                // and gives a null handle.
                return from && to ? a.CreateTransition(machine, *from, *to) : nullptr;
              })
      // By static id or by the transition itself.
      .Method("RemoveTransition",
              [](A& a, std::int64_t machine, const Value& which) {
                // The two C++ overloads share one script name, so the kind of the value picks
                // between them. A value that is neither text nor a transition leaves the handle
                // null and answers false.
                if (const std::string* id = which.asString()) return a.RemoveTransition(machine, *id);
                auto transition = which.asHandleOf<MachineTransition>();
                return transition && a.RemoveTransition(machine, transition);
              })
      .Method("InsertTransition", &A::InsertTransition)
      .Method("GetTransitionById", &A::GetTransitionById)
      .Method("IsInTransition", &A::IsInTransition)
      .Method("CreateParameter", &A::CreateParameter)
      .Method("RemoveParameter", &A::RemoveParameter)
      .Method("InsertParameter", &A::InsertParameter)
      .Method("GetParameterById", &A::GetParameterById)
      .Method("GetParameterNames",
              [](const A& a, std::int64_t machine) { return Texts(a.GetParameterNames(machine)); })
      .Method("GetParameterName", &A::GetParameterName)
      .Method("GetParameterType", &A::GetParameterType)
      .Method("SetParameterToCondition", &A::SetParameterToCondition)
      .Method("RunStateMachines", &A::RunStateMachines)
      .Method("StopStateMachines", &A::StopStateMachines)
      .Method("IsStateMachinesRunning", &A::IsStateMachinesRunning)
      // The clip's animation entity, or none for a clip the component lacks.
      .Method("GetAnimationEntity", [](const A& a, const std::string& clip) -> std::optional<std::string> {
        // Asked first so that an unknown clip gives an absent value, which a script can tell apart
        // from an empty text.
        if (!a.HasAnimation(clip)) return std::nullopt;
        return a.GetAnimationEntity(clip);
      });
}

}  // namespace

void BindStateMachines(value::ClassTable& classes) {
  // The animation component's own record is not among these five: the last call below only adds
  // operations to that class.
  for (const value::NativeTypeRecord* type :
       {&AnimationStateMachine::Type(), &MachineState::Type(), &MachineTransition::Type(),
        &MachineCondition::Type(), &MachineParameter::Type()})
    classes.Install(*type);
  BindParts(classes);
  BindComponentOperations(classes);
}

}  // namespace glimmora::tamrixcore
