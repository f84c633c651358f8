/*
 * Defines the constant library record, which lists tamrixcore's library beside its name.
 */
#include "platform/blingeffect/install.h"

#include "platform/tamrixcore/install.h"

namespace glimmora::blingeffect {

constexpr runtime::Library kLibrary{"blingeffect", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::blingeffect
