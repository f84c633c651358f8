#pragma once
// Numeric inputs of the flow-control nodes. An unlinked input gives its literal; a linked producer
// that yields no number (nothing, a text, a table, not finite) counts as 0.
#include <cstdint>

#include "value/value.h"

namespace glimmora::blueprint {

double NumberOrZero(const value::Value& input);
// The number truncated toward zero, held within +-2^53 so that every answer is a whole number.
std::int64_t IntegerOrZero(const value::Value& input);

}  // namespace glimmora::blueprint
