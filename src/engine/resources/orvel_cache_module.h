#pragma once
// The per-sticker cache as scripts reach it: the engine module's member "OrvelCache", a table of the
// cache's operations called with the table as receiver (OrvelCache:GetStickerPositionCache(key)).
// Keys are texts; positions and scales are 3-vectors, rotations quaternions, texture entries paths.
// A getter answers absent for a key holding nothing (GetStickerTexCache: an empty list); a push of a
// value of the wrong kind raises an error naming the operation and stores nothing.
#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::engine {

class EngineModule;

// The runtime's module (made once per runtime).
const value::TablePtr& OrvelCacheModule(runtime::Runtime& runtime);
void InstallOrvelCache(runtime::Runtime& runtime, EngineModule& engineModule);

}  // namespace glimmora::engine
