#pragma once
// The demo entries in a runtime: small pages that each try one engine feature on its own, registered
// by module name with the page entries a test host loads (feature/page_entry.h):
// "assets/script/RigidCollision" (rigid bodies through the physics debug view), "assets/script/spine"
// (two 2D skeletons toggled by touch), "assets/script/parallax" (a photo's depth parallax following a
// finger) and "assets/script/pose3dtest" (the frame's body points lifted by a network), each also under
// the module's last name ("RigidCollision", "spine", "parallax", "pose3dtest").
#include "core/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "pages/shell/install.h"
#include "platform/nnmodule/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/library.h"

namespace glimmora::pages::demos {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "pages_demos",
    {&feature::kLibrary, &render::kLibrary, &core::kLibrary, &tamrixcore::kLibrary, &pages::shell::kLibrary,
     &detection_sources::kLibrary, &nnmodule::kLibrary},
    &Install};

}  // namespace glimmora::pages::demos
