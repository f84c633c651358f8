#include "core/bundle/attribute_map.h"

#include <utility>

namespace glimmora::core::bundle {

TablePtr ReadAttributeMap(const FDecoder& decoder, const Value& parentName) {
  TablePtr map = Table::Make();
  const std::int64_t n = decoder.GetLength();
  if (n < 1) return map;
  if (auto typeName = decoder.AsString(1)) map->rawset("__typename", Value(std::move(*typeName)));
  for (std::int64_t i = 2; i <= n; ++i) {
    const Value key = decoder.GetFieldName(i);
    const auto kind = decoder.GetFieldType(i);
    if (!kind || key.isAbsent()) continue;
    Value value;
    switch (*kind) {
      case FDatatype::DT_BOOL:
        value = Bool(decoder.AsBool(i));
        break;
      case FDatatype::DT_INT:
        value = Int(decoder.AsInt(i));
        break;
      case FDatatype::DT_FLOAT:
        value = Num(decoder.AsFloat(i));
        break;
      case FDatatype::DT_DOUBLE:
        value = Num(decoder.AsDouble(i));
        break;
      case FDatatype::DT_STRING:
        if (auto text = decoder.AsString(i)) value = Value(std::move(*text));
        break;
      case FDatatype::DT_CLASS:
        if (auto child = decoder.AsClass(i)) value = Value(ReadAttributeMap(*child, key));
        break;
      case FDatatype::DT_REFERENCE:
        if (auto id = decoder.AsReference(i)) {
          TablePtr record = Table::Make();
          record->rawset("__typename", Value("reference"));
          record->rawset("refid", Value(std::move(*id)));
          record->rawset("fieldName", key);
          record->rawset("fieldCount", Int(n - 1));
          record->rawset("parentName", parentName);
          record->rawset("number", Int(i - 1));
          value = Value(record);
        }
        break;
    }
    if (!value.isAbsent()) map->rawset(key, std::move(value));
  }
  return map;
}

TablePtr ReadMemoryTable(std::string bytes) {
  auto serializer = FSerializer::Make();
  auto data = serializer->GetDecoderFromBuffer(std::move(bytes));
  if (!data) return nullptr;
  TablePtr entry = Table::Make();
  entry->rawset("version", serializer->GetVersion());
  TablePtr attributes = ReadAttributeMap(*data);
  entry->rawset("typename", attributes->rawget("__typename"));
  entry->rawset("attributes", Value(attributes));
  return Table::List({Value(entry)});
}

}  // namespace glimmora::core::bundle
