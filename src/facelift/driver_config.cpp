/*
 * Reads and writes numbers in parameter tables and works out the padded face window. The readers
 * turn a missing table, key or list, or a value that is not a number, into an absent result; the
 * setters do nothing when the config is not a table.
 */
#include "facelift/driver_config.h"

#include "value/table.h"

namespace glimmora::facelift::driver_config {
namespace {
constexpr float kWindowPadding = 0.1f;
}

std::optional<float> NumberOf(const value::Value& config, std::string_view key) {
  const value::Table* table = config.tablePointer();
  const auto number = table ? table->rawget(key).asNumber() : std::nullopt;
  if (!number) return std::nullopt;
  return static_cast<float>(*number);
}

std::optional<float> ListNumberOf(const value::Value& config, std::string_view key, std::int64_t entry) {
  const value::Table* table = config.tablePointer();
  const value::Value list = table ? table->rawget(key) : value::Value();
  const value::Table* numbers = list.tablePointer();
  const auto number = numbers ? numbers->rawget(entry).asNumber() : std::nullopt;
  if (!number) return std::nullopt;
  return static_cast<float>(*number);
}

// Takes 45 to 0.45; a value that is not a number gives an empty Value, not 0.
value::Value Hundredths(const value::Value& degrees) {
  const auto number = degrees.asNumber();
  return number ? value::Num(*number / 100.0) : value::Value();
}

void SetNumber(value::Value& config, std::string_view key, double v) {
  if (const value::TablePtr table = config.asTable()) table->rawset(key, value::Num(v));
}

void SetFaceFallOff(value::Value& config, std::int64_t entry, double degrees) {
  const value::TablePtr table = config.asTable();
  if (!table) return;
  // An existing list is edited through its pointer, so its other entry keeps its value; only a new
  // list has to be stored under the key.
  value::TablePtr list = table->rawget("FaceFallOff").asTable();
  if (!list) {
    list = value::Table::List({value::Num(degrees), value::Num(degrees)});
    table->rawset("FaceFallOff", value::Value(list));
  }
  list->rawset(entry, value::Num(degrees));
}

FaceWindow PaddedWindow(const Bbox& box) {
  const float w = box.max_x - box.min_x, h = box.max_y - box.min_y;
  const Point low(box.min_x - kWindowPadding * w, box.min_y - kWindowPadding * h);
  const Point high(box.max_x + kWindowPadding * w, box.max_y + kWindowPadding * h);
  // For a box from 0 to 100, low is -10 and high is 110: the centre is 50 and the second member
  // 240, twice the padded span.
  return FaceWindow{(low + high) * 0.5f, (high - low) * 2.0f};
}

}  // namespace glimmora::facelift::driver_config
