#pragma once
// Bundles written by hand for tests: the root with its "version", and one "Data" entry that the
// caller fills through the binary encoder.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/bundle/fencoder.h"
#include "core/bundle/fserializer.h"
#include "core/value_names.h"
#include "testing/test_class.h"

namespace glimmora::core::bundle::test {

using FillEntry = std::function<void(FEncoder& data)>;

// A new entry of the parent's serializer with its type name set.
inline std::shared_ptr<FEncoder> ChildEntry(FEncoder& parent, std::string_view typeName) {
  auto child = std::static_pointer_cast<FEncoder>(parent.GetChild());
  child->SetTypename(typeName);
  return child;
}

inline std::string EncodedBundle(std::int64_t version, const FillEntry& fill) {
  auto serializer = FSerializer::Make();
  auto root = serializer->NewEncoder();
  root->SetFieldInt(Value("version"), version);
  auto data = std::static_pointer_cast<FEncoder>(root->GetChild());
  fill(*data);
  root->SetFieldClass(Value("Data"), *data);
  return *serializer->GetBuffer().asString();
}

}  // namespace glimmora::core::bundle::test
