/*
 * Converts between info entries and bundle buffers. Writing walks an entry recursively, giving
 * each nested entry its own child encoder that is filled before it is attached to its parent.
 * Reading goes through a decoder to an attribute map, with the layout version fetched from the
 * same serializer.
 */
#include "core/bundle/serialization_tool.h"

#include <vector>

#include "core/bundle/attribute_map.h"
#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"

namespace glimmora::core::bundle {
namespace {

std::string TextOf(const Value& v) {
  const std::string* s = v.asString();
  return s ? *s : std::string();
}

// Whether the member will be stored: the encoders leave empty texts and ids out.
bool Writes(const std::string& typeName, const Value& value) {
  // A value that is not a text counts as empty here, so a reference without a text id is skipped
  // too.
  if (typeName == "string" || typeName == "reference") return !TextOf(value).empty();
  return true;
}

}  // namespace

void SerializationTool::_SerializeCls(const TablePtr& entry, Encoder& encoder, const Value& parentName) {
  if (!entry) return;
  encoder.SetTypename(TextOf(entry->rawget("typename")));
  const Value uuid = entry->rawget("__reference_uuid");
  std::int64_t stored = 0;  // members after the type name, as a reader will count them
  if (!TextOf(uuid).empty()) {
    encoder.SetFieldString(Value("__reference_uuid"), TextOf(uuid));
    ++stored;
  }
  TablePtr members = entry->rawget("members").asTable();
  if (!members) return;
  // Gathered before anything is written, because each reference stores the total member count,
  // which must leave out skipped members.
  std::vector<std::pair<Value, TablePtr>> fields;
  for (const auto& [key, member] : *members) {
    TablePtr m = member.asTable();
    if (m && Writes(TextOf(m->rawget("typename")), m->rawget("value"))) fields.emplace_back(key, m);
  }
  // With a uuid and three members, one an empty string, `stored` is 1 and two fields remain, so
  // count is 3 and the fields are numbered 2 and 3.
  const Value count = Int(stored + static_cast<std::int64_t>(fields.size()));
  for (const auto& [key, member] : fields) {
    ++stored;
    const std::string typeName = TextOf(member->rawget("typename"));
    const Value value = member->rawget("value");
    if (typeName == "number") {
      encoder.SetFieldDouble(key, value.asNumber().value_or(0.0));
    } else if (typeName == "boolean") {
      encoder.SetFieldBool(key, value.truthy());
    } else if (typeName == "string") {
      encoder.SetFieldString(key, TextOf(value));
    } else if (typeName == "reference") {
      encoder.SetFieldReference(key, TextOf(value), count, Int(stored), parentName);
    } else {
      EncoderPtr child = encoder.GetChild();
      if (!child) continue;
      // The member's key goes down as the parent name, which references directly inside the child
      // store.
      _SerializeCls(member, *child, key);
      encoder.SetFieldClass(key, *child);
    }
  }
}

TablePtr SerializationTool::GetAttribute(const FDecoder& decoder, const Value& parentName) {
  return ReadAttributeMap(decoder, parentName);
}

std::pair<FDecoderPtr, Value> SerializationTool::GetDecoder(std::string buffer) {
  auto serializer = FSerializer::Make();
  auto decoder = serializer->GetDecoderFromBuffer(std::move(buffer));
  // Read after decoding, since the serializer is new and has seen no buffer before that.
  return {decoder, serializer->GetVersion()};
}

Value SerializationTool::EncodeBundle(const TablePtr& entries, std::int64_t version) {
  auto serializer = FSerializer::Make();
  auto top = serializer->NewEncoder();
  // Only the first entry is encoded; with none, the top encoder gets no members.
  if (TablePtr entry = entries ? entries->at(1).asTable() : nullptr) {
    top->SetFieldInt(Value("version"), version);
    EncoderPtr child = top->GetChild();
    _SerializeCls(entry, *child);
    top->SetFieldClass(Value("Data"), *child);
  }
  return serializer->GetBuffer();
}

}  // namespace glimmora::core::bundle
