#pragma once
// The face library in a runtime: the tracker component's type (CT_TRACK) and the library's settings
// (tolmi::FaceLibrarySettings).
#include "runtime/library.h"

namespace glimmora::face {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::face
