/*
 * Defines the text library's record, listing the core library as its dependency.
 */
#include "platform/text/install.h"

#include "platform/corelib/install.h"

namespace glimmora::text {

constexpr runtime::Library kLibrary{"text", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::text
