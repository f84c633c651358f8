#pragma once
// The face morph's library in a runtime: the module `facemorph` (FaceMorph) over the morph mesh, its
// passes and the renderers.
#include "runtime/library.h"

namespace glimmora::avatar::facemorph {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::facemorph
