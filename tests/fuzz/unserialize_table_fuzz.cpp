// Reads arbitrary bytes as a difference text. Whatever reads must write again, and what is written
// must read back. Numbers keep 14 significant digits, so two keys that differ further down meet on
// the first write; from the second write on, the text must stay the same. Each input is read in a
// runtime of its own (the core library and what it builds on).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/install.h"
#include "core/prefab/prefab_tool.h"
#include "runtime/runtime.h"
#include "value/error.h"

using glimmora::core::PrefabTool;
using glimmora::value::Error;
using glimmora::value::Value;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  glimmora::runtime::OwnedRuntime rt;
  rt->Install(glimmora::core::kLibrary);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Value read = PrefabTool::UnserializeTable(Value(text));
  if (read.isAbsent()) return 0;

  std::optional<std::string> written;
  try {
    written = PrefabTool::SerializeTable(read);
  } catch (const Error&) {
    return 0;  // a number literal too large to be finite
  }
  if (!written) __builtin_trap();
  auto rewrite = [](const std::string& stored) {
    const Value value = PrefabTool::UnserializeTable(Value(stored));
    if (value.isAbsent()) __builtin_trap();
    return PrefabTool::SerializeTable(value);
  };
  const std::optional<std::string> second = rewrite(*written);
  if (!second || rewrite(*second) != second) __builtin_trap();
  return 0;
}
