/*
 * Names corelib as the one dependency, with no install step.
 */
#include "platform/videoprocess/install.h"

#include "platform/corelib/install.h"

namespace glimmora::videoprocess {

constexpr runtime::Library kLibrary{"videoprocess", {&corelib::kLibrary}, nullptr};

}  // namespace glimmora::videoprocess
