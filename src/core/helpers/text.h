#pragma once
// Text helpers of the string utilities.
#include <string>
#include <string_view>
#include <vector>

#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

// The maximal runs of `s` that hold no separator, in order (never an empty part). The separators
// are the characters named by `p`, read as the body of a character class (core/helpers/char_class.h):
// "," splits at commas, "=>" at "=" and at ">" alike, "%s" at white space. An empty or malformed `p`
// is logged as an error and gives no parts.
std::vector<std::string> split(std::string_view s, std::string_view p);
// The same parts as a list of texts.
TablePtr SplitToList(std::string_view s, std::string_view p);

// Every letter not preceded by "%" becomes "[", its lower case, its upper case, "]":
// "ab%dC" gives "[aA][bB]%d[cC]".
std::string caseinsensitive(std::string_view pattern);

bool startsWith(std::string_view origin, std::string_view prefix);
bool endsWith(std::string_view origin, std::string_view suffix);

// "1,2,3" gives vector3(1, 2, 3): the comma-separated numbers (empty pieces skipped) as vector1 to
// vector4 by their count; any other count is absent. A piece that is no number is logged as an
// error and the answer is absent.
Value tovector(std::string_view str);

}  // namespace glimmora::core
