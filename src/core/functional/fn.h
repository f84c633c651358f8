#pragma once
// Fn: a wrapper of a list (or a map) that chains list operations. Each step answers a new wrapper
// around its result and leaves the wrapped value unchanged; Get() ends the chain with the plain
// value. The wrapper keeps the very value it was given, it never copies it.
//
//   Fn::Of(Value(names))->Map(toEntry)->Filter(isShown)->Get()
//
// Lists count from 1 up to their length, taken when an operation starts: elements that a callback
// appends meanwhile are not visited. A wrapped value that is no table counts as an empty list (with a
// logged error). Fn objects are objects of an unnamed class (no type id, not registered) whose
// operations can also be called by name: CallMethod(fn, "Map", {func}).
#include <functional>
#include <memory>

#include "core/object_model.h"
#include "core/value_names.h"
#include "value/class_table_fwd.h"
#include "value/value.h"

namespace glimmora::core {

class Fn;
using FnPtr = std::shared_ptr<Fn>;

class Fn : public Object {
 public:
  using Step = std::function<Value(const Value& element)>;
  using Fold = std::function<Value(const Value& accumulated, const Value& element)>;

  // The class record; "new" takes the value to wrap, "Just" (called on the class) the elements.
  static const ClassPtr& Class(const value::ClassTable& classes);
  static FnPtr Of(const value::ClassTable& classes, Value value);
  static FnPtr Just(const value::ClassTable& classes, const Values& elements);
  // A script function as a step or a fold (its first result).
  static Step StepOf(const Value& func);
  static Fold FoldOf(const Value& func);

  // Calls func with each element; the answer wraps the same list, not a copy.
  FnPtr ForEach(const Step& func) const;
  // Position i of the new list holds func of element i.
  FnPtr Map(const Step& func) const;
  // The elements, in order, for which func gives something other than absent and false.
  FnPtr Filter(const Step& func) const;
  // Each distinct element at its first occurrence (numbers and texts by value, others by identity).
  FnPtr Dedup() const;
  // The accumulated value, from seed, replaced by func(accumulated, element) for each element.
  FnPtr Reduce(Value seed, const Fold& func) const;
  // The own elements followed by those of the given list.
  FnPtr Concat(const Value& list) const;
  // The lists that func gives for the elements, joined in order.
  FnPtr FlatMap(const Step& func) const;
  // The wrapped map's keys / values as new lists.
  FnPtr TableKeys() const;
  FnPtr TableValues() const;
  // The first / last element (absent for an empty list).
  FnPtr First() const;
  FnPtr Last() const;
  // A new one-element list holding the wrapped value.
  FnPtr Wrap() const;
  // A new map: the wrapped map's entries, then the given map's (which win on equal keys).
  FnPtr Merge(const Value& map) const;
  // The wrapped value itself.
  const Value& Get() const { return tab_; }

  // The wrapped value is the field "tab".
  bool GetBound(std::string_view name, Value& out) const override;
  bool SetBound(std::string_view name, const Value& value) override;

 private:
  // The wrapped table, or null (logged) when the operation needs one and the value is none.
  TablePtr Wrapped(const char* operation) const;
  Value tab_;
};

// Describes the script class of Fn in the runtime's class table (when its library installs).
void DescribeFnClass(value::ClassTable& classes);

}  // namespace glimmora::core
