#pragma once
// Small readers of package config values, as the containers and the entry read them.
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "value/value.h"

namespace glimmora::sticker {

// A condition as a script reads it: only absent and false are false.
bool IsTruthy(const value::Value& value);
// The text "3.0" selects the version "3.0" classes.
bool IsVersion3(const value::Value& version);
// 3 for "3.0"; a number, or a text that reads whole as a number, as that number; else nothing.
std::optional<double> NumericVersion(const value::Value& version);
// Whether a value is a table holding the key, and the key's value (absent otherwise).
bool HasKey(const value::Value& record, const char* key);
value::Value KeyOf(const value::Value& record, const char* key);
// The text under a key of a record, or empty.
std::string TextKey(const value::Value& record, const char* key);
// The list part of a table value in order; nothing for any other value.
std::vector<value::Value> ListEntries(const value::Value& list);
// The first `count` (at most 4) entries of a list as a vector (the rest 0); nothing when the list
// is shorter or one of them is no number.
std::optional<maths::vector4> ListReals(const value::Value& list, int count);

}  // namespace glimmora::sticker
