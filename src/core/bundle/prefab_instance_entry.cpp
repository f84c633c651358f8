/*
 * Swaps an object's info entry for a prefab path and a difference text. The entry is first encoded
 * and decoded in memory, so that the prefab's record is compared with a record in stored form, not
 * with the typename/value/members form the entry has.
 */
#include "core/bundle/prefab_instance_entry.h"

#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/info_entry.h"
#include "core/bundle/serialization_tool.h"
#include "core/logging.h"
#include "core/prefab/prefab_tool.h"
#include "core/prefab/table_diff.h"
#include "platform/corelib/static_id.h"

namespace glimmora::core::bundle {

TablePtr RecordOfEntry(const TablePtr& info) {
  if (!info) return nullptr;
  auto serializer = FSerializer::Make();
  auto top = serializer->NewEncoder();
  top->SetFieldInt(Value("version"), 1);
  EncoderPtr child = top->GetChild();
  SerializationTool::_SerializeCls(info, *child);
  top->SetFieldClass(Value("Data"), *child);
  // Keeps the text alive that `bytes` points into, so it has to stay in scope until the decoder is
  // made.
  const Value buffer = serializer->GetBuffer();
  const std::string* bytes = buffer.asString();
  if (!bytes) return nullptr;
  FDecoderPtr decoder = serializer->GetDecoderFromBuffer(*bytes);
  return decoder ? SerializationTool::GetAttribute(*decoder) : nullptr;
}

TablePtr GenerateSerializationInfo(const std::string& prefabPath, const TablePtr& info) {
  TablePtr prefab = PrefabTool::ReadPrefabInfo(Value(prefabPath));
  if (!prefab) {
    ERROR("origin prefab path is not exist, generate new prefab");
    return info;
  }
  TablePtr record = RecordOfEntry(info);
  // The fallback is the text of an empty table: an empty string would be dropped by the encoding
  // step, and the entry would lose its Diff member.
  const std::string diff = PrefabTool::SerializeTable(Value(Difference(prefab, record))).value_or("{\n}");
  TablePtr entry = MakeInfoEntry(kPrefabNodeTypeName);
  TablePtr members = EntryMembers(entry);
  members->rawset(kPrefabPathKey, Value(MakeInfoEntry("string", Value(prefabPath))));
  members->rawset(kPrefabDiffKey, Value(MakeInfoEntry("string", Value(diff))));
  entry->rawset("fieldname", Value(corelib::GenerateStaticID()));
  return entry;
}

}  // namespace glimmora::core::bundle

namespace glimmora::core {

TablePtr PrefabTool::GenerateSerializationInfo(const std::string& prefabPath, const TablePtr& info) {
  return bundle::GenerateSerializationInfo(prefabPath, info);
}

}  // namespace glimmora::core
