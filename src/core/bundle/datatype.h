#pragma once
#include "core/value_names.h"
// FDatatype: the field kinds that a bundle decoder reports for a member's value.
#include <optional>
#include <string_view>

namespace glimmora::core::bundle {

enum class FDatatype : int {
  DT_BOOL = 0,
  DT_INT = 1,
  DT_FLOAT = 2,
  DT_DOUBLE = 3,
  DT_STRING = 4,
  DT_CLASS = 5,
  DT_REFERENCE = 6,
};

std::string_view FDatatypeName(FDatatype kind);

}  // namespace glimmora::core::bundle
