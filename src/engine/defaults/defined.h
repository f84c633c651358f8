#pragma once
// The engine layer's defaults table `defined`: scene sequences of the editor's scenes, the keys of two
// screen-image behaviours, the head-tracked sticker material, and material paths and image-compression
// keys that the shared defaults record `defiend` also holds (readers of those take them from there).
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::engine {

// The runtime's constant record, made on first use.
const value::TablePtr& defined(runtime::Runtime& runtime);

// The draw sequences of scenes (defined.SceneSequence).
struct SceneSequence {
  static constexpr std::int64_t HIGH = 0;
  static constexpr std::int64_t MID = 10;
  static constexpr std::int64_t LOW = 20;
};

}  // namespace glimmora::engine
