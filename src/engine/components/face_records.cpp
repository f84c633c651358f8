#include "engine/components/face_records.h"

#include <functional>

#include "value/table.h"

namespace glimmora::engine::components {
using value::Table;
using value::Value;

double NumberAt(const Value& numbers, std::int64_t k) {
  const Table* list = numbers.tablePointer();
  if (!list) return 0.0;
  return list->rawget(k).asNumber().value_or(0.0);
}

maths::vector2 Normalise(double x, double y, maths::vector2 size) {
  const double w = size.x != 0.0f ? size.x : 1.0;
  const double h = size.y != 0.0f ? size.y : 1.0;
  return {static_cast<float>(x / w), static_cast<float>(y / h)};
}

maths::vector2 PairAt(const Value& numbers, std::int64_t n, maths::vector2 size) {
  return Normalise(NumberAt(numbers, 2 * n - 1), NumberAt(numbers, 2 * n), size);
}

namespace {

Value Points(const Value& numbers, std::int64_t first, std::int64_t last, maths::vector2 size) {
  auto list = Table::Make();
  for (std::int64_t n = first; n <= last; ++n) list->push(Value(PairAt(numbers, n, size)));
  return Value(list);
}

// The list over faces of one result type, each face converted; absent without a face.
Value PerFace(const Value& data, const std::function<Value(const Value&)>& convert) {
  const Table* faces = data.tablePointer();
  if (!faces || faces->length() == 0) return Value();
  auto list = Table::Make();
  for (std::int64_t i = 1; i <= faces->length(); ++i) list->push(convert(faces->rawget(i)));
  return Value(list);
}

}  // namespace

Value FaceRecord(const Value& numbers, maths::vector2 size) {
  auto record = Table::Make();
  record->rawset("position", Value(PairAt(numbers, 107, size)));
  record->rawset("size", Value(PairAt(numbers, 108, size)));
  record->rawset("landmark", Points(numbers, 1, 106, size));
  record->rawset("euler", Value(maths::vector3(static_cast<float>(NumberAt(numbers, 217)),
                                               static_cast<float>(NumberAt(numbers, 219)),
                                               static_cast<float>(NumberAt(numbers, 221)))));
  auto visibility = Table::Make();
  for (std::int64_t n = 112; n <= 217; ++n) visibility->push(value::Bool(NumberAt(numbers, 2 * n - 1) > 0.0));
  record->rawset("visibility", Value(visibility));
  return Value(record);
}

Value EmptyFaceRecord() {
  auto record = Table::Make();
  record->rawset("position", Value(maths::vector2(0.0f)));
  record->rawset("size", Value(maths::vector2(0.0f)));
  record->rawset("landmark", Value(Table::Make()));
  record->rawset("euler", Value(maths::vector3(0.0f)));
  record->rawset("visibility", Value(Table::Make()));
  return Value(record);
}

Value IrisRecord(const Value& numbers, maths::vector2 size) {
  auto record = Table::Make();
  record->rawset("leftEyeCenter", Value(PairAt(numbers, 20, size)));
  record->rawset("rightEyeCenter", Value(PairAt(numbers, 40, size)));
  record->rawset("leftEyeLankmark", Points(numbers, 1, 20, size));
  record->rawset("rightEyeLankmark", Points(numbers, 21, 40, size));
  return Value(record);
}

Value AdvanceRecord(const Value& numbers, maths::vector2 size) {
  auto record = Table::Make();
  record->rawset("landmark", Points(numbers, 1, 134, size));
  return Value(record);
}

Value FaceAttributeRecord(const Value& numbers) {
  auto record = Table::Make();
  const std::pair<const char*, std::int64_t> fields[] = {
      {"man", 1}, {"yellow", 3}, {"black", 5}, {"white", 7}, {"India", 9}, {"age", 11}, {"beauty", 13}};
  for (const auto& [name, k] : fields) record->rawset(name, value::Num(NumberAt(numbers, k)));
  return Value(record);
}

Value _StructFaceData(const Value& data, maths::vector2 size) {
  return PerFace(data, [size](const Value& face) { return FaceRecord(face, size); });
}

Value _StructIrisData(const Value& data, maths::vector2 size) {
  return PerFace(data, [size](const Value& face) { return IrisRecord(face, size); });
}

Value _StructAdvanceData(const Value& data, maths::vector2 size) {
  return PerFace(data, [size](const Value& face) { return AdvanceRecord(face, size); });
}

Value _StructFaceAttributeData(const Value& data) {
  return PerFace(data, FaceAttributeRecord);
}

Value _StructFaceIdData(const Value& data) {
  const Table* faces = data.tablePointer();
  if (!faces || faces->length() == 0) return Value();
  auto ids = Table::Make();
  for (std::int64_t i = 1; i <= faces->length(); ++i) ids->push(value::Int(i));
  return Value(ids);
}

}  // namespace glimmora::engine::components
