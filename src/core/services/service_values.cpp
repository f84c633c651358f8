#include "core/services/service_values.h"

#include <string>

#include "platform/corelib/log.h"
#include "value/table.h"

namespace glimmora::core {

namespace {

using corelib::ServiceValue;
constexpr int kMaxDepth = 64;

void Refuse(const std::string& why) {
  corelib::LogError("service values: " + why);
}

Value ToValueAt(const ServiceValue& value, int depth);

TablePtr ListToTable(const corelib::ServiceValues& items, int depth) {
  auto table = Table::Make();
  std::int64_t index = 1;
  for (const auto& item : items) table->rawset(index++, ToValueAt(item, depth + 1));
  return table;
}

TablePtr RecordToTable(const corelib::ServiceRecord& fields, int depth) {
  auto table = Table::Make();
  for (const auto& [key, item] : fields) table->rawset(key, ToValueAt(item, depth + 1));
  return table;
}

Value ToValueAt(const ServiceValue& value, int depth) {
  if (depth > kMaxDepth) {
    Refuse("a value nested deeper than " + std::to_string(kMaxDepth) + " levels is cut");
    return {};
  }
  using Kind = ServiceValue::Kind;
  switch (value.kind()) {
    case Kind::Nil:
      return {};
    case Kind::Boolean:
      return Bool(*value.asBoolean());
    case Kind::Integer:
      return Int(*value.asInteger());
    case Kind::Number:
      return Num(*value.asNumber());
    case Kind::String:
      return Value(*value.asString());
    case Kind::List:
      return ListToTable(*value.asList(), depth);
    case Kind::Record:
      return RecordToTable(*value.asRecord(), depth);
    case Kind::Payload:
      return Value(value.asPayload()->MakeOnScriptThread());
    case Kind::Agent:
      return {};  // an agent is only handed on to services, never used by the script itself
  }
  return {};
}

ServiceValue FromTable(const Table& table, int depth);

ServiceValue ToServiceValueAt(const Value& value, int depth) {
  if (depth > kMaxDepth) {
    Refuse("a value nested deeper than " + std::to_string(kMaxDepth) + " levels is cut");
    return {};
  }
  switch (value.kind()) {
    case Kind::Nil:
      return {};
    case Kind::Boolean:
      return ServiceValue::boolean(*value.asBoolean());
    case Kind::Integer:
      return ServiceValue::integer(*value.asInteger());
    case Kind::Number:
      return ServiceValue::number(*value.asNumber());
    case Kind::String:
      return ServiceValue::string(*value.asString());
    case Kind::Table:
      if (value.isObject() || value.isClass()) break;
      return FromTable(*value.tablePointer(), depth);
    default:
      break;
  }
  Refuse(std::string("a ") + std::string(KindName(value.kind())) + " value does not cross to a service");
  return {};
}

ServiceValue FromTable(const Table& table, int depth) {
  const auto length = table.length();
  if (length > 0 && static_cast<std::size_t>(length) == table.count()) {
    corelib::ServiceValues items;
    for (std::int64_t i = 1; i <= length; ++i) items.push_back(ToServiceValueAt(table.rawget(i), depth + 1));
    return ServiceValue::list(std::move(items));
  }
  corelib::ServiceRecord fields;
  for (const auto& [key, item] : table) {
    std::string name;
    if (const std::string* text = key.asString())
      name = *text;
    else if (auto whole = key.asInteger(); whole && key.isInteger())
      name = std::to_string(*whole);
    else {
      Refuse(std::string("a key of kind ") + std::string(KindName(key.kind())) +
             " does not cross to a service");
      continue;
    }
    fields.emplace_back(std::move(name), ToServiceValueAt(item, depth + 1));
  }
  return ServiceValue::record(std::move(fields));
}

}  // namespace

Value ToValue(const ServiceValue& value) {
  return ToValueAt(value, 0);
}

Values ToValues(const corelib::ServiceValues& values) {
  Values out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(ToValue(v));
  return out;
}

ServiceValue ToServiceValue(const Value& value) {
  return ToServiceValueAt(value, 0);
}

corelib::ServiceValues ToServiceValues(const Values& values) {
  corelib::ServiceValues out;
  out.reserve(values.size());
  for (const auto& v : values) out.push_back(ToServiceValue(v));
  return out;
}

}  // namespace glimmora::core
