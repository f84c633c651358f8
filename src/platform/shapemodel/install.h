#pragma once
// The shape model in a runtime: nothing of its own (each head makes its own BS).
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::shapemodel {

inline constexpr runtime::Library kLibrary{"shapemodel", {&tamrixcore::kLibrary}, nullptr};

}  // namespace glimmora::shapemodel
