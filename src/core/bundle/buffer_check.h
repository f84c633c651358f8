#pragma once
#include "core/value_names.h"
// Checks of bundle bytes with the FlatBuffers verifier (internal to the bundle module).
#include <cstdint>
#include <string>

namespace glimmora::core::bundle {

// The whole buffer: a root TClass whose every table, string and vector lies inside the bytes.
bool VerifyBundle(const std::string& bytes);
// The table at `table` (inside `bytes`) read as a table of the union tag `tag`.
bool VerifyTableAs(const std::string& bytes, const void* table, std::uint8_t tag);

}  // namespace glimmora::core::bundle
