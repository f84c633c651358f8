/*
 * Converts between JSON documents and values, by recursion in both directions. Decode, Encode and
 * their helpers throw Failure where they must give up; the two public functions at the end catch
 * it and turn it into an error text with an absent or empty answer. The depth passed down starts
 * at 0 and grows by one per nesting level, and its limit also stops the encoding of a table that
 * contains itself.
 */
#include "core/json/json_value.h"

#include <cmath>
#include <limits>

#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::core {
namespace {

struct Failure {
  std::string text;
};

Value Decode(const Json& json, int depth) {
  if (depth > kMaxJsonDepth) throw Failure{"the document nests deeper than " + std::to_string(kMaxJsonDepth)};
  switch (json.type()) {
    case Json::value_t::boolean:
      return Bool(json.get<bool>());
    case Json::value_t::number_integer:
      return Int(json.get<std::int64_t>());
    case Json::value_t::number_unsigned: {
      const auto u = json.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Int(static_cast<std::int64_t>(u));
      return Num(static_cast<double>(u));
    }
    case Json::value_t::number_float:
      return Num(json.get<double>());
    case Json::value_t::string:
      return Value(json.get_ref<const std::string&>());
    case Json::value_t::array: {
      TablePtr list = Table::Make();
      std::int64_t position = 0;
      for (const Json& element : json) {
        ++position;
        // A null element leaves a gap but keeps the positions after it: [1,null,3] fills positions
        // 1 and 3.
        if (!element.is_null()) list->rawset(position, Decode(element, depth + 1));
      }
      return Value(list);
    }
    case Json::value_t::object: {
      TablePtr map = Table::Make();
      for (const auto& [key, element] : json.items())
        if (!element.is_null()) map->rawset(key, Decode(element, depth + 1));
      return Value(map);
    }
    case Json::value_t::null:
    case Json::value_t::binary:
    case Json::value_t::discarded:
      break;
  }
  return Value();
}

std::string KeyText(const Value& key) {
  if (key.isString()) return *key.asString();
  if (key.isInteger()) return std::to_string(*key.asInteger());
  if (key.isNumber()) return NumberText(*key.asNumber());
  throw Failure{"a table key must be a number or a text, not " + std::string(KindName(key.kind()))};
}

Json Encode(const Value& value, bool sparse, EmptyTables empty, int depth);

Json EncodeTable(const Table& table, bool sparse, EmptyTables empty, int depth) {
  if (depth > kMaxJsonDepth)
    throw Failure{"the value nests deeper than " + std::to_string(kMaxJsonDepth) +
                  " (a table inside itself?)"};
  std::vector<std::pair<Value, Value>> entries;
  for (auto entry : table) entries.push_back(std::move(entry));
  if (entries.empty()) return empty == EmptyTables::Arrays ? Json::array() : Json::object();

  // The table can be an array only when every key is a positive integer; the largest key then
  // gives its length.
  bool list = true;
  std::int64_t largest = 0;
  for (const auto& [k, v] : entries) {
    const bool position = k.isInteger() && *k.asInteger() > 0;
    if (!position) {
      list = false;
      break;
    }
    largest = std::max(largest, *k.asInteger());
  }
  const auto count = static_cast<std::int64_t>(entries.size());
  // Gaps are accepted while the largest key is at most 10 or at most twice the entry count. Keys 1
  // and 10 give an array of ten; keys 1 and 11 are refused or, with `sparse`, become an object
  // with members "1" and "11". The rule also bounds the array that resize allocates below.
  if (list && largest > 10 && largest > 2 * count) {
    if (!sparse) throw Failure{"a list with too many gaps cannot be written"};
    list = false;  // written as an object keyed by the positions
  }
  if (list) {
    Json array = Json::array();
    // The new elements start as null, so a position without an entry is written as null: keys 1
    // and 3 give null in the middle.
    array.get_ref<Json::array_t&>().resize(static_cast<size_t>(largest));
    for (const auto& [k, v] : entries)
      array[static_cast<size_t>(*k.asInteger() - 1)] = Encode(v, sparse, empty, depth + 1);
    return array;
  }
  Json object = Json::object();
  for (const auto& [k, v] : entries) object[KeyText(k)] = Encode(v, sparse, empty, depth + 1);
  return object;
}

Json Encode(const Value& value, bool sparse, EmptyTables empty, int depth) {
  switch (value.kind()) {
    case Kind::Nil:
      return nullptr;
    case Kind::Boolean:
      return *value.asBoolean();
    case Kind::Integer:
      return *value.asInteger();
    case Kind::Number: {
      const double d = *value.asNumber();
      // JSON has no form for infinity or NaN.
      if (!std::isfinite(d)) throw Failure{"the number " + NumberText(d) + " cannot be written"};
      return d;
    }
    case Kind::String:
      return *value.asString();
    case Kind::Table:
      return EncodeTable(*value.tablePointer(), sparse, empty, depth);
    default:
      break;
  }
  throw Failure{"a " + std::string(KindName(value.kind())) + " value cannot be written"};
}

}  // namespace

// A null document also gives an absent value; the text in `error`, which is left untouched on
// success, tells a failure apart.
Value JsonToValue(const Json& json, std::string* error) {
  try {
    return Decode(json, 0);
  } catch (const Failure& f) {
    if (error) *error = f.text;
    return Value();
  }
}

std::optional<Json> ValueToJson(const Value& value, bool sparseLists, std::string* error, EmptyTables empty) {
  try {
    return Encode(value, sparseLists, empty, 0);
  } catch (const Failure& f) {
    if (error) *error = f.text;
    return std::nullopt;
  }
}

}  // namespace glimmora::core
