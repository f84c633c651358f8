#pragma once
// The demo entries in a runtime: small pages that each try one engine feature on its own, registered
// by module name with the page entries a test host loads (feature/page_entry.h):
// "assets/script/RigidCollision" (rigid bodies through the physics debug view), "assets/script/spine"
// (two 2D skeletons toggled by touch), "assets/script/parallax" (a photo's depth parallax following a
// finger) and "assets/script/pose3dtest" (the frame's body points lifted by a network), each also under
// the module's last name ("RigidCollision", "spine", "parallax", "pose3dtest").
#include "runtime/library.h"

namespace glimmora::pages::demos {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::pages::demos
