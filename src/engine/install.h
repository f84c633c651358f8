#pragma once
// The engine layer in a runtime: its module object, component hook registry, scene manager extension and
// keyboard delegate, and its installation steps (engine/layer/tamrixengine.h).
#include "runtime/library.h"

namespace glimmora::engine {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::engine
