#pragma once
// The text form of a value, as the logging globals and the map printers write it: absent "nil";
// booleans "true"/"false"; integers in decimal; numbers as %.14g; texts unchanged; objects and class
// records through their OnString; other tables, functions and handles as a reference text
// ("table: 0x...", "function: 0x...", "userdata: 0x...").
#include <string>

#include "value/value.h"

namespace glimmora::value {

std::string ToText(const Value& value);
// %.14g: at most 14 significant digits.
std::string NumberText(double number);

}  // namespace glimmora::value
