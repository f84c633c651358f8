#pragma once
// The sound players in a runtime: nothing of their own (they play through the host bridge's Sound).
#include "core/install.h"
#include "detection_defined/install.h"
#include "platform/host/install.h"
#include "runtime/library.h"

namespace glimmora::sound {

inline constexpr runtime::Library kLibrary{
    "sound", {&core::kLibrary, &host::kLibrary, &detection_defined::kLibrary}, nullptr};

}  // namespace glimmora::sound
