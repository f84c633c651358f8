/*
 * Defines the library's runtime record, which refers to the core's record.
 */
#include "avatar/posefitting/install.h"

#include "core/install.h"

namespace glimmora::avatar::posefitting {

// The header's extern declaration gives this constant external linkage; constexpr alone would keep
// it local.
constexpr runtime::Library kLibrary{"avatar_posefitting", {&core::kLibrary}, nullptr};

}  // namespace glimmora::avatar::posefitting
