#pragma once
// What one script host lets its scripts spend.
#include <cstddef>
#include <cstdint>

namespace glimmora::script {

struct ScriptLimits {
  // Lua instructions one call from the runtime may run (the script's calls back into the runtime and
  // the script functions those call count against the same call).
  std::int64_t instructions = 200'000'000;
  // Bytes the host's scripts may hold together.
  std::size_t memory = std::size_t{512} << 20;
};

}  // namespace glimmora::script
