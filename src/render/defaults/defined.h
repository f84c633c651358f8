#pragma once
// The shared defaults record `defiend`: the default scene's name, camera-sequence constants, material
// paths and the resource keys of the queue-stage textures, plus the keys of the engine layer's
// `defined` table (where both hold a key, this record's value is the one in force for its readers).
// Entry scripts set default_scene_name when they load; node wrappers read it when they make or
// delete their native node.
#include <string>

#include "runtime/runtime_fwd.h"
#include "value/table.h"

namespace glimmora::render {

// The runtime's record; the form without a runtime answers the current one's.
const value::TablePtr& defiend(runtime::Runtime& runtime);
const value::TablePtr& defiend();

// defiend.default_scene_name as it stands now.
std::string DefaultSceneName(runtime::Runtime& runtime);
std::string DefaultSceneName();
void SetDefaultSceneName(const std::string& name);

}  // namespace glimmora::render
