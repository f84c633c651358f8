/*
 * Registers material_text as a library that depends on corelib.
 */
#include "platform/material_text/install.h"

#include "platform/corelib/install.h"

namespace glimmora::material_text {

constexpr runtime::Library kLibrary{"material_text", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::material_text
