#pragma once
// The shape model in a runtime: nothing of its own (each head makes its own BS).
#include "runtime/library.h"

namespace glimmora::shapemodel {

extern const runtime::Library kLibrary;

}  // namespace glimmora::shapemodel
