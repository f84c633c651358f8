#pragma once
// The script values the segmentation components answer with: a list of numbers, and a table of one
// key (empty when the value is nil).
#include <initializer_list>
#include <string_view>

#include "value/value.h"

namespace glimmora::vision {

value::Value NumberList(std::initializer_list<float> numbers);
value::Value KeyedTable(std::string_view key, value::Value v);

}  // namespace glimmora::vision
