#include "core/functional/fn.h"

#include <unordered_set>

#include "core/logging.h"
#include "core/script_class.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/error.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::core {
namespace {

// The wrapper an operation is called on; anything else is a fault of the caller.
const Fn& Wrapped(const Value& receiver) {
  auto fn = std::dynamic_pointer_cast<Fn>(receiver.asTable());
  if (!fn) throw Error("Fn operation called without its wrapper");
  return *fn;
}

ClassPtr MakeClass(value::ClassTable& classes) {
  ClassPtr cls = DefineClass<Fn>(ObjectClass(), std::nullopt);
  using Step = const Value&;
  Describe<Fn>(*cls)
      .Method("new", [](Fn& self, const Value& tab) { self.SetBound("tab", tab); })
      .Function("Just",
                [&classes](Args elements) {
                  return Value(Fn::Just(classes, Values(elements.begin(), elements.end())));
                })
      .Function("ForEach", [](const Value& s, Step f) { return Value(Wrapped(s).ForEach(Fn::StepOf(f))); })
      .Function("Map", [](const Value& s, Step f) { return Value(Wrapped(s).Map(Fn::StepOf(f))); })
      .Function("Filter", [](const Value& s, Step f) { return Value(Wrapped(s).Filter(Fn::StepOf(f))); })
      .Function("Dedup", [](const Value& s) { return Value(Wrapped(s).Dedup()); })
      .Function("Reduce", [](const Value& s, const Value& initial,
                             Step f) { return Value(Wrapped(s).Reduce(initial, Fn::FoldOf(f))); })
      .Function("Concat", [](const Value& s, const Value& other) { return Value(Wrapped(s).Concat(other)); })
      .Function("FlatMap", [](const Value& s, Step f) { return Value(Wrapped(s).FlatMap(Fn::StepOf(f))); })
      .Function("TableKeys", [](const Value& s) { return Value(Wrapped(s).TableKeys()); })
      .Function("TableValues", [](const Value& s) { return Value(Wrapped(s).TableValues()); })
      .Function("First", [](const Value& s) { return Value(Wrapped(s).First()); })
      .Function("Last", [](const Value& s) { return Value(Wrapped(s).Last()); })
      .Function("Wrap", [](const Value& s) { return Value(Wrapped(s).Wrap()); })
      .Function("Merge", [](const Value& s, const Value& other) { return Value(Wrapped(s).Merge(other)); })
      .Function("Get", [](const Value& s) { return Wrapped(s).Get(); });
  return cls;
}

}  // namespace

void DescribeFnClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<Fn>(&MakeClass);
}

const ClassPtr& Fn::Class(const value::ClassTable& classes) {
  return classes.ScriptClass<Fn>();
}

FnPtr Fn::Of(const value::ClassTable& classes, Value value) {
  return ConstructAs<Fn>(Class(classes), {std::move(value)});
}

FnPtr Fn::Just(const value::ClassTable& classes, const Values& elements) {
  return Of(classes, Value(Table::List(elements)));
}

Fn::Step Fn::StepOf(const Value& func) {
  return [func](const Value& element) { return CallFirst(func, {element}); };
}

Fn::Fold Fn::FoldOf(const Value& func) {
  return [func](const Value& accumulated, const Value& element) {
    return CallFirst(func, {accumulated, element});
  };
}

bool Fn::GetBound(std::string_view name, Value& out) const {
  if (name != "tab") return false;
  out = tab_;
  return true;
}

bool Fn::SetBound(std::string_view name, const Value& value) {
  if (name != "tab") return false;
  tab_ = value;
  return true;
}

TablePtr Fn::Wrapped(const char* operation) const {
  TablePtr t = tab_.asTable();
  if (!t)
    ERROR(std::string("Fn:") + operation + ": the wrapped value is no table (" +
          std::string(KindName(tab_.kind())) + ")");
  return t;
}

FnPtr Fn::ForEach(const Step& func) const {
  if (TablePtr list = Wrapped("ForEach")) {
    const std::int64_t n = list->length();
    for (std::int64_t i = 1; i <= n; ++i) func(list->at(i));
  }
  return Of(value::ClassTableOf(*this), tab_);
}

FnPtr Fn::Map(const Step& func) const {
  TablePtr result = Table::Make();
  if (TablePtr list = Wrapped("Map")) {
    const std::int64_t n = list->length();
    for (std::int64_t i = 1; i <= n; ++i) result->rawset(i, func(list->at(i)));
  }
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::Filter(const Step& func) const {
  TablePtr result = Table::Make();
  if (TablePtr list = Wrapped("Filter")) {
    const std::int64_t n = list->length();
    for (std::int64_t i = 1; i <= n; ++i) {
      Value element = list->at(i);
      if (func(element).truthy()) result->push(std::move(element));
    }
  }
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::Dedup() const {
  TablePtr result = Table::Make();
  if (TablePtr list = Wrapped("Dedup")) {
    std::unordered_set<Value, ValueHash, ValueKeyEqual> seen;
    const std::int64_t n = list->length();
    for (std::int64_t i = 1; i <= n; ++i) {
      Value element = list->at(i);
      if (seen.insert(element).second) result->push(std::move(element));
    }
  }
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::Reduce(Value seed, const Fold& func) const {
  Value accumulated = std::move(seed);
  if (TablePtr list = Wrapped("Reduce")) {
    const std::int64_t n = list->length();
    for (std::int64_t i = 1; i <= n; ++i) accumulated = func(accumulated, list->at(i));
  }
  return Of(value::ClassTableOf(*this), std::move(accumulated));
}

FnPtr Fn::Concat(const Value& list) const {
  TablePtr result = Table::Make();
  if (TablePtr own = Wrapped("Concat")) {
    const std::int64_t n = own->length();
    for (std::int64_t i = 1; i <= n; ++i) result->push(own->at(i));
  }
  if (TablePtr other = list.asTable()) {
    const std::int64_t m = other->length();
    for (std::int64_t i = 1; i <= m; ++i) result->push(other->at(i));
  } else if (!list.isAbsent()) {
    ERROR("Fn:Concat: a list is required, not " + std::string(KindName(list.kind())));
  }
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::FlatMap(const Step& func) const {
  TablePtr result = Table::Make();
  if (TablePtr list = Wrapped("FlatMap")) {
    const std::int64_t n = list->length();
    for (std::int64_t i = 1; i <= n; ++i) {
      Value part = func(list->at(i));
      TablePtr parts = part.asTable();
      if (!parts) {
        ERROR("Fn:FlatMap: the function must give a list, not " + std::string(KindName(part.kind())));
        continue;
      }
      const std::int64_t m = parts->length();
      for (std::int64_t j = 1; j <= m; ++j) result->push(parts->at(j));
    }
  }
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::TableKeys() const {
  TablePtr result = Table::Make();
  if (TablePtr map = Wrapped("TableKeys"))
    for (const auto& [k, v] : *map) result->push(k);
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::TableValues() const {
  TablePtr result = Table::Make();
  if (TablePtr map = Wrapped("TableValues"))
    for (const auto& [k, v] : *map) result->push(v);
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::First() const {
  TablePtr list = Wrapped("First");
  return Of(value::ClassTableOf(*this), list ? list->at(1) : Value());
}

FnPtr Fn::Last() const {
  TablePtr list = Wrapped("Last");
  return Of(value::ClassTableOf(*this), list && list->length() > 0 ? list->at(list->length()) : Value());
}

FnPtr Fn::Wrap() const {
  TablePtr result = Table::Make();
  result->rawset(1, tab_);
  return Of(value::ClassTableOf(*this), Value(result));
}

FnPtr Fn::Merge(const Value& map) const {
  TablePtr result = Table::Make();
  if (TablePtr own = Wrapped("Merge"))
    for (const auto& [k, v] : *own) result->rawset(k, v);
  if (TablePtr other = map.asTable()) {
    for (const auto& [k, v] : *other) result->rawset(k, v);
  } else if (!map.isAbsent()) {
    ERROR("Fn:Merge: a table is required, not " + std::string(KindName(map.kind())));
  }
  return Of(value::ClassTableOf(*this), Value(result));
}

}  // namespace glimmora::core
