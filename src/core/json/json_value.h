#pragma once
// JSON documents and values of the dynamic layer.
//
// Decoding: objects become tables with their keys (texts) in document order, arrays become lists
// counted from 1, integers stay integers and other numbers become numbers; null is absent (an entry
// holding null is left out, an array keeps the position empty).
//
// Encoding: a table whose keys are all positive integers is an array (gaps written as null), any
// other table an object whose number keys are written as text; the empty table is "{}" (or "[]" when
// asked: EmptyTables). An array
// with too many gaps (its largest position above 10 and above twice its entry count) cannot be
// written, unless sparse lists are allowed: then it becomes an object keyed by the positions.
// Functions, handles, maths values, numbers that are not finite, texts that are not UTF-8, keys that
// are neither texts nor numbers and nesting deeper than 1000 cannot be written.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/json/empty_tables.h"
#include "core/json/indexed_object.h"
#include "core/value_names.h"
#include "value/value.h"

namespace glimmora::core {

// Members keep their order; objects of many members are still read and built in linear time.
using Json = nlohmann::basic_json<IndexedObject>;

// Deeper documents are refused in both directions (this also stops cycles of tables).
inline constexpr int kMaxJsonDepth = 1000;
// The most values (objects, arrays, numbers, texts...) a JSON document read into values holds: the
// tables they become take far more room than their text (docs/formats.md).
inline constexpr std::size_t kMaxJsonValues = 2'000'000;

// The value of a document; absent with `error` set when the document nests too deeply.
Value JsonToValue(const Json& json, std::string* error = nullptr);
// The document of a value; absent with `error` set when the value cannot be written.
std::optional<Json> ValueToJson(const Value& value, bool sparseLists, std::string* error = nullptr,
                                EmptyTables empty = EmptyTables::Objects);

}  // namespace glimmora::core
