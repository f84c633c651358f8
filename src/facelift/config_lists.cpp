/*
 * Reads and edits number lists inside a loosely typed parameter table, treating a wrong type like
 * a missing value. Readers are all or nothing: they return the full count or no list, so callers
 * never index a partial one. Setters write into the tables the config already holds and report
 * false instead of creating a missing list or row.
 */
#include "facelift/config_lists.h"

#include <algorithm>
#include <string>

#include "facelift/utils.h"
#include "platform/corelib/log.h"
#include "value/table.h"

namespace glimmora::facelift {

value::Value ListOf(const value::Value& config, std::string_view key) {
  const value::Table* table = config.tablePointer();
  return table ? table->rawget(key) : value::Value();
}

// Entries past count are ignored, and a count of 0 gives an empty vector as long as the list
// exists. With count 3 and only two rows, the third lookup fails and the two pairs already read
// are dropped.
std::optional<std::vector<maths::vector2>> ReadPairs(const value::Value& config, std::string_view key,
                                                     std::size_t count) {
  // The value stays in a local while rows points at its table.
  const value::Value list = ListOf(config, key);
  const value::Table* rows = list.tablePointer();
  if (!rows) return std::nullopt;
  std::vector<maths::vector2> pairs;
  for (std::size_t i = 0; i < count; ++i) {
    const value::Value row = rows->rawget(static_cast<std::int64_t>(i + 1));
    const value::Table* numbers = row.tablePointer();
    const auto x = numbers ? numbers->rawget(1).asNumber() : std::nullopt;
    const auto y = numbers ? numbers->rawget(2).asNumber() : std::nullopt;
    if (!x || !y) return std::nullopt;
    // Pairs narrow to float for the vector type; ReadNumbers keeps doubles.
    pairs.emplace_back(static_cast<float>(*x), static_cast<float>(*y));
  }
  return pairs;
}

std::optional<std::vector<double>> ReadNumbers(const value::Value& config, std::string_view key,
                                               std::size_t count) {
  const value::Value list = ListOf(config, key);
  const value::Table* numbers = list.tablePointer();
  if (!numbers) return std::nullopt;
  std::vector<double> out;
  for (std::size_t i = 0; i < count; ++i) {
    const auto number = numbers->rawget(static_cast<std::int64_t>(i + 1)).asNumber();
    if (!number) return std::nullopt;
    out.push_back(*number);
  }
  return out;
}

// Only the list and the row are checked; the element is written whether or not it held a number
// before.
bool SetRowElement(const value::Value& config, std::string_view key, std::int64_t row, std::int64_t element,
                   double number) {
  const value::Value list = ListOf(config, key);
  const value::Table* rows = list.tablePointer();
  const value::TablePtr entry = rows ? rows->rawget(row).asTable() : nullptr;
  if (!entry) return false;
  entry->rawset(element, value::Num(number));
  return true;
}

bool SetElement(const value::Value& config, std::string_view key, std::int64_t element, double number) {
  const value::TablePtr list = ListOf(config, key).asTable();
  if (!list) return false;
  list->rawset(element, value::Num(number));
  return true;
}

bool EditRowPair(const value::Value& config, const ParamEdit& edit, std::int64_t row,
                 std::string_view paramKey, std::string_view radiusKey, double minRadius) {
  if (edit.attribute == "X") return SetRowElement(config, paramKey, row, 1, edit.value);
  if (edit.attribute == "Y") return SetRowElement(config, paramKey, row, 2, edit.value);
  if (edit.attribute == "R") return SetRowElement(config, radiusKey, row, 1, std::max(edit.value, minRadius));
  return false;
}

// A missing list logs a count of 0.
value::Value CloneCounted(const value::Value& config, std::string_view key, std::string_view logPrefix) {
  value::Value copy = utils::Clone(ListOf(config, key));
  const value::Table* rows = copy.tablePointer();
  corelib::LogInfo(std::string(logPrefix) + std::to_string(rows ? rows->length() : 0));
  return copy;
}

}  // namespace glimmora::facelift
