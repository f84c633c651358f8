#pragma once
// The stored form of maths values (vector1..vector4, Quaternion, Color, Matrix33, Matrix44).
//
// A maths value is stored as an object entry whose type name is the value's kind name (KindName:
// "vector1", "vector2", "vector3", "vector4", "Quaternion", "Color", "Matrix33", "Matrix44") with one
// "number" member per component:
//   vectors and quaternions  "x", "y", "z", "w" (as many as the kind has)
//   colours                  "r", "g", "b", "a"
//   matrices                 "1".."9" / "1".."16", the elements in row-major order
// Reading answers the same value; a record missing a component, or holding a component that is not
// a number, is logged and answers nothing.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/bundle/record_view.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

// Whether the value is of a maths kind.
bool IsMathsValue(const Value& value);
// Whether the stored type name names a maths kind.
bool IsMathsTypeName(std::string_view typeName);
// The info entry of a maths value; null for a value of another kind.
TablePtr MakeMathsEntry(const Value& value);
struct EntryKeys;
// The same with a writer's keys (info_entry.h).
TablePtr MakeMathsEntry(const EntryKeys& keys, const Value& value);
// The maths value a read record {"__typename", components...} holds; absent (and logged) when the
// record is malformed or not of a maths type.
Value ReadMathsRecord(const Table& record);
Value ReadMathsRecord(const RecordView& record);

// The components of a maths value in stored order (none for a value of another kind), and the stored
// name of component i (0-based) of a kind.
std::vector<float> MathsComponents(const Value& value);
inline constexpr std::size_t kMostMathsComponents = 16;
// The same into `out`, answering their count.
std::size_t MathsComponents(const Value& value, std::array<float, kMostMathsComponents>& out);
std::string MathsComponentName(Kind kind, std::size_t i);

// Every maths type name, in kind order.
const std::vector<std::string_view>& MathsTypeNames();

}  // namespace glimmora::core::bundle
