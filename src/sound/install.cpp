/*
 * Defines the sound library's constant record, whose external linkage comes from the header's
 * extern declaration.
 */
#include "sound/install.h"

#include "core/install.h"
#include "detection_defined/install.h"
#include "platform/host/install.h"

namespace glimmora::sound {

constexpr runtime::Library kLibrary{
    "sound", {&core::kLibrary, &host::kLibrary, &detection_defined::kLibrary}, nullptr};

}  // namespace glimmora::sound
