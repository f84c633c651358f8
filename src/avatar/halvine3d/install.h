#pragma once
// The 3D avatar assembly's library in a runtime: the event observer (EventObserver), the receivers
// the facade drives (Receivers), the facade halvine3D, and the script modules "halvine3d.halvine3d",
// "halvine3d.defined" and "halvine3d.utility".
#include "runtime/library.h"

namespace glimmora::avatar::halvine3d {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::avatar::halvine3d
