/*
 * Defines the library entry, which the header's extern declaration makes visible to other files.
 */
#include "platform/nnmodule/install.h"

#include "platform/corelib/install.h"

namespace glimmora::nnmodule {

constexpr runtime::Library kLibrary{"nnmodule", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::nnmodule
