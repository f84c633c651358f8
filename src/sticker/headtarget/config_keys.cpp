/*
 * Reads loosely typed config values without failing: a wrong type gives empty text, an empty list,
 * an absent value or nullopt. The record readers share one pattern, asTable first and the lookup
 * only on a real table. TextKey builds on KeyOf, and ListReals on ListEntries. No state is kept
 * between calls.
 */
#include "sticker/headtarget/config_keys.h"

#include <charconv>
#include <cmath>

#include "value/table.h"

namespace glimmora::sticker {

// Zero and empty text count as true here, since a value that is neither absent nor boolean falls
// through to value_or(true).
bool IsTruthy(const value::Value& value) {
  if (value.isAbsent()) return false;
  const std::optional<bool> flag = value.isBoolean() ? value.asBoolean() : std::nullopt;
  return flag.value_or(true);
}

bool IsVersion3(const value::Value& version) {
  const std::string* text = version.asString();
  return text && *text == "3.0";
}

// The whole trimmed text must be a number: " 2.5 " gives 2.5, while "2.5x" stops before the end
// and gives nothing.
std::optional<double> NumericVersion(const value::Value& version) {
  if (IsVersion3(version)) return 3.0;
  if (version.isNumeric()) return version.asNumber();
  const std::string* text = version.asString();
  if (!text) return std::nullopt;
  // Surrounding blanks are allowed, as a script's number conversion allows them.
  const std::size_t first = text->find_first_not_of(" \t\n\r");
  const std::size_t last = text->find_last_not_of(" \t\n\r");
  if (first == std::string::npos) return std::nullopt;
  double number = 0;
  const char* begin = text->data() + first;
  const char* end = text->data() + last + 1;
  const auto [stop, error] = std::from_chars(begin, end, number);
  // from_chars also accepts "inf" and "nan", so isfinite is needed to refuse them.
  if (error != std::errc() || stop != end || !std::isfinite(number)) return std::nullopt;
  return number;
}

bool HasKey(const value::Value& record, const char* key) {
  const value::TablePtr table = record.asTable();
  return table && table->has(key);
}

value::Value KeyOf(const value::Value& record, const char* key) {
  const value::TablePtr table = record.asTable();
  return table ? table->rawget(key) : value::Value();
}

std::string TextKey(const value::Value& record, const char* key) {
  const value::Value value = KeyOf(record, key);
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

std::vector<value::Value> ListEntries(const value::Value& list) {
  std::vector<value::Value> out;
  // Script lists count from 1, so entry 1 lands at index 0 of the result.
  if (const value::TablePtr table = list.asTable())
    for (std::int64_t i = 1; i <= table->length(); ++i) out.push_back(table->at(i));
  return out;
}

std::optional<maths::vector4> ListReals(const value::Value& list, int count) {
  const std::vector<value::Value> entries = ListEntries(list);
  // Extra entries are ignored: {1, 2, 3} with count 2 gives (1, 2, 0, 0).
  if (static_cast<int>(entries.size()) < count) return std::nullopt;
  maths::vector4 v(0.0f);
  for (int i = 0; i < count; ++i) {
    const std::optional<double> n = entries[static_cast<std::size_t>(i)].asNumber();
    if (!n) return std::nullopt;
    v[i] = static_cast<float>(*n);
  }
  return v;
}

}  // namespace glimmora::sticker
