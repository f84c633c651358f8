#pragma once
// Two tables compared key by key in their iteration order, nested tables deeply: the first
// difference, or empty when they hold the same keys with the same values in the same order.
#include <string>

#include "value/table.h"

namespace glimmora::testing {

std::string TableDifference(const value::Table& a, const value::Table& b, const std::string& at = "");

}  // namespace glimmora::testing
