#include "core/prefab/table_diff.h"

#include "core/object_model.h"

namespace glimmora::core {
namespace {

constexpr const char* kSet = "set";
constexpr const char* kDel = "del";
constexpr const char* kSub = "sub";

Value CopyOf(const Value& value) {
  return value.isTable() && !value.isClass() ? Value(Clone(value.asTable())) : value;
}

// The section of a difference, made on first use.
Table& Section(Table& difference, const char* name) {
  Value section = difference.rawget(name);
  if (!section.isTable()) {
    auto made = Table::Make();
    difference.rawset(name, Value(made));
    return *made;
  }
  return *section.asTable();
}

bool IsMap(const Value& v) {
  return v.isTable() && !v.isClass();
}

void Notify(const ChangeNotify& notify, const Value& field, const Value& oldValue, const Value& newValue) {
  if (notify && !(oldValue == newValue)) notify(field, oldValue, newValue);
}

void Apply(Table& target, const Table& difference, const ChangeNotify& notify) {
  if (TablePtr removed = difference.rawget(kDel).asTable()) {
    for (const auto& [key, flag] : *removed) {
      if (!flag.truthy()) continue;
      Value old = target.rawget(key);
      if (old.isAbsent()) continue;
      target.rawset(key, Value());
      Notify(notify, key, old, Value());
    }
  }
  if (TablePtr changed = difference.rawget(kSet).asTable()) {
    for (const auto& [key, value] : *changed) {
      Value old = target.rawget(key);
      Value fresh = CopyOf(value);
      target.rawset(key, fresh);
      Notify(notify, key, old, fresh);
    }
  }
  if (TablePtr nested = difference.rawget(kSub).asTable()) {
    for (const auto& [key, inner] : *nested) {
      TablePtr innerDiff = IsMap(inner) ? inner.asTable() : nullptr;
      if (!innerDiff) continue;
      Value child = target.rawget(key);
      if (!IsMap(child)) {
        Value old = child;
        child = Value(Table::Make());
        target.rawset(key, child);
        Notify(notify, key, old, child);
      }
      Apply(*child.asTable(), *innerDiff, notify);
    }
  }
}

}  // namespace

TablePtr Difference(const TablePtr& from, const TablePtr& to) {
  auto difference = Table::Make();
  static const Table empty;
  const Table& a = from ? *from : empty;
  const Table& b = to ? *to : empty;
  for (const auto& [key, value] : a) {
    if (!b.has(key)) Section(*difference, kDel).rawset(key, Bool(true));
  }
  for (const auto& [key, value] : b) {
    Value old = a.rawget(key);
    if (IsMap(old) && IsMap(value)) {
      TablePtr inner = Difference(old.asTable(), value.asTable());
      if (!inner->empty()) Section(*difference, kSub).rawset(key, Value(inner));
    } else if (!(old == value)) {
      Section(*difference, kSet).rawset(key, CopyOf(value));
    }
  }
  return difference;
}

TablePtr Patch(const TablePtr& record, const TablePtr& difference, const ChangeNotify& notify) {
  TablePtr result = record ? Clone(record) : Table::Make();
  if (difference) Apply(*result, *difference, notify);
  return result;
}

bool DeepEqual(const Value& a, const Value& b) {
  if (!IsMap(a) || !IsMap(b)) return a == b;
  if (a.address() == b.address()) return true;
  const Table& ta = *a.tablePointer();
  const Table& tb = *b.tablePointer();
  if (ta.count() != tb.count()) return false;
  for (const auto& [key, value] : ta)
    if (!DeepEqual(value, tb.rawget(key))) return false;
  return true;
}

}  // namespace glimmora::core
