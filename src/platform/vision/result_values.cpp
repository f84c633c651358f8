/*
 * Fills a fresh value::Table on each call: the list by raw writes at whole-number keys from 1, the
 * keyed table only when its value is not nil.
 */
#include "platform/vision/result_values.h"

#include <cstdint>
#include <utility>

#include "value/table.h"

namespace glimmora::vision {

value::Value NumberList(std::initializer_list<float> numbers) {
  value::TablePtr list = value::Table::Make();
  std::int64_t at = 1;
  for (float n : numbers) list->rawset(value::Int(at++), value::Num(n));
  return value::Value(list);
}

value::Value KeyedTable(std::string_view key, value::Value v) {
  value::TablePtr table = value::Table::Make();
  if (!v.isNil()) table->rawset(key, std::move(v));
  return value::Value(table);
}

}  // namespace glimmora::vision
