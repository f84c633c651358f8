/*
 * Defines the spine library entry, which lists the core library's.
 */
#include "platform/spine/install.h"

#include "platform/corelib/install.h"

namespace glimmora::spine {

constexpr runtime::Library kLibrary{"spine", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::spine
