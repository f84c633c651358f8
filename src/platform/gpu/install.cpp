/*
 * Describes the gpu library to the runtime, listing the corelib and material_text libraries.
 */
#include "platform/gpu/install.h"

#include "platform/corelib/install.h"
#include "platform/material_text/install.h"

namespace glimmora::gpu {

constexpr runtime::Library kLibrary{"gpu", {&corelib::kLibrary, &material_text::kLibrary}, nullptr};

}  // namespace glimmora::gpu
