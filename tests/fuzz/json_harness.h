#pragma once
// Reads bytes as a JSON file the way the JSON loader does (text straight into tables), writes the
// value back as JSON text and reads that again, in a runtime of its own (the core library and what
// it builds on). Used by the libFuzzer target and by the test that replays the seeds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/install.h"
#include "core/json/json_reader.h"
#include "core/json/json_value.h"
#include "runtime/runtime.h"

namespace glimmora::fuzz {

// Answers whether the bytes read as JSON.
inline bool ReadJson(const std::uint8_t* data, std::size_t size) {
  runtime::OwnedRuntime rt;
  rt->Install(core::kLibrary);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  std::optional<value::Value> value = core::ReadJsonText(text, error);
  if (!value) return false;
  std::optional<core::Json> json = core::ValueToJson(*value, /*sparseLists=*/true, &error);
  if (!json) return true;
  const std::string written = json->dump(-1, ' ', false, core::Json::error_handler_t::strict);
  (void)core::ReadJsonText(written, error);
  return true;
}

}  // namespace glimmora::fuzz
