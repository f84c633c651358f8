#pragma once
// Reading JSON text straight into values, in time linear in the text: the parser's events build the
// tables directly (their map part keeps insertion order under a hash index), with no document in
// between. The values are those of JsonToValue: objects are tables with their keys in document
// order (a repeated key keeps its first place and its last value), arrays lists counted from 1,
// null absent; documents nesting deeper than kMaxJsonDepth, or holding more than kMaxJsonValues
// values, are refused.
#include <optional>
#include <string>
#include <string_view>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

// The value of the text; absent with the reader's reason in `error` when it is not JSON.
std::optional<Value> ReadJsonText(std::string_view text, std::string& error);

}  // namespace glimmora::core
