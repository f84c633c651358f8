#pragma once
// SerializationTool: info entries to encoder calls, and binary decoders to attribute maps.
#include <cstdint>
#include <string>
#include <utility>

#include "core/bundle/encoder.h"
#include "core/bundle/fdecoder.h"
#include "core/value_names.h"
#include "value/table.h"

namespace glimmora::core::bundle {

class SerializationTool {
 public:
  // Writes one class entry: the type name, "__reference_uuid" when present, then each member in the
  // members' iteration order: "number" as a double, "boolean", "string", "reference", and anything
  // else as a nested class through a child encoder. `parentName` is the entry's key in its parent;
  // the memory encoder stores it, with the count and position, on its reference records.
  static void _SerializeCls(const TablePtr& entry, Encoder& encoder, const Value& parentName = {});
  // The attribute map of the class under a binary decoder.
  static TablePtr GetAttribute(const FDecoder& decoder, const Value& parentName = {});
  // The decoder of the "Data" class of a binary bundle and the bundle's version; none for a buffer
  // that is not a bundle (after "Flatbuffer deserializer: Invalid buffer").
  static std::pair<FDecoderPtr, Value> GetDecoder(std::string buffer);
  // The binary bundle (version, "Data") of the first info entry of a traversal's list; a bundle
  // without "Data" when the list is empty.
  static Value EncodeBundle(const TablePtr& entries, std::int64_t version);
};

}  // namespace glimmora::core::bundle
