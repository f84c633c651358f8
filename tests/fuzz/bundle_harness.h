#pragma once
// Reads a byte string as a scene bundle in every way the runtime does: the root and version, the
// attribute maps of every entry, the JSON form, and every value through every kind of table, in a
// runtime of its own (the core library and what it builds on). Used by the libFuzzer target and by
// the tests that replay damaged buffers.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/bundle/attribute_map.h"
#include "core/bundle/fdecoder.h"
#include "core/bundle/fserializer.h"
#include "core/bundle/json_form.h"
#include "core/install.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::fuzz {

inline void ReadEveryWay(const core::bundle::FDecoder& decoder, int depth) {
  if (depth > 600) return;
  for (std::int64_t i = 0; i <= decoder.GetLength() + 1; ++i) {
    (void)decoder.GetFieldName(i);
    (void)decoder.GetFieldType(i);
    (void)decoder.AsBool(i);
    (void)decoder.AsInt(i);
    (void)decoder.AsFloat(i);
    (void)decoder.AsDouble(i);
    (void)decoder.AsString(i);
    (void)decoder.AsReference(i);
    if (auto child = decoder.AsClass(i)) ReadEveryWay(*child, depth + 1);
  }
}

// Answers whether the bytes read as a bundle.
inline bool ReadBundle(const std::uint8_t* data, std::size_t size) {
  runtime::OwnedRuntime rt;
  rt->Install(core::kLibrary);
  corelib::LogCapture quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  auto serializer = core::bundle::FSerializer::Make();
  auto root = serializer->GetDecoderFromBuffer(bytes);
  if (!root) return false;
  (void)core::bundle::ReadAttributeMap(*root);
  (void)core::bundle::ReadMemoryTable(bytes);
  std::string error;
  (void)core::bundle::BundleToJsonText(bytes, 2, error);  // what `glimmora bundle dump` prints
  ReadEveryWay(*root, 0);
  return true;
}

}  // namespace glimmora::fuzz
