#pragma once
// The native type registry of the core library: engine types register here, by name, when their
// module installs. The script-side RttiManager adds its map of script classes beside it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/value/native_type_record.h"

namespace glimmora::core {

class NativeRegistry {
 public:
  static NativeRegistry& Instance();

  // Registers a type; a name registered twice keeps the first record and answers it.
  const NativeTypeRecord& Register(NativeTypePtr record);

  bool haveClass(std::string_view name) const;
  const NativeTypeRecord* GetRtti(std::string_view name) const;
  NativeTypePtr GetRttiShared(std::string_view name) const;
  // A new object of the type for the host, or null for an unknown type or one without a factory.
  NativePtr Newinstance(std::string_view name, const NativePtr& host) const;
  NativePtr NewinstanceDeactive(std::string_view name, const NativePtr& host) const;

  std::vector<std::string> Names() const;

 private:
  std::map<std::string, NativeTypePtr, std::less<>> types_;
};

}  // namespace glimmora::core
