#pragma once
// The beauty features in a runtime: the skin-smoothing, face-beauty, face-reshape and face-lift
// drivers, and the features' modules in the feature catalogue.
#include "runtime/library.h"

namespace glimmora::beauty {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::beauty
