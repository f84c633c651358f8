#pragma once
// The material text format in a runtime: nothing of its own (it reads through the core library).
#include "runtime/library.h"

namespace glimmora::material_text {

extern const runtime::Library kLibrary;

}  // namespace glimmora::material_text
