/*
 * Enters the demo pages in the runtime's page entries, as the install step of their library.
 */
#include "pages/demos/install.h"

#include "core/install.h"
#include "detection_sources/install.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "pages/demos/parallax_demo.h"
#include "pages/demos/pose3d_test.h"
#include "pages/demos/rigid_collision.h"
#include "pages/demos/spine_demo.h"
#include "pages/shell/install.h"
#include "platform/nnmodule/install.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {

// A constexpr variable would by itself be private to its source file; the extern declaration in
// the header gives it external linkage, so that other libraries can name it as a dependency.
constexpr runtime::Library kLibrary{
    "pages_demos",
    {&feature::kLibrary, &render::kLibrary, &core::kLibrary, &tamrixcore::kLibrary, &pages::shell::kLibrary,
     &detection_sources::kLibrary, &nnmodule::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // Fetched from the runtime, so the entries belong to this runtime and installing into another
  // registers the demos there anew.
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  // Each by its module and by the module's last name, which a test host's --entry gives.
  entries.Register<RigidCollision>({kRigidCollision, kRigidCollisionShort});
  entries.Register<SpineDemo>({kSpine, kSpineShort});
  entries.Register<ParallaxDemo>({kParallax, kParallaxShort});
  entries.Register<Pose3dTest>({kPose3dTest, kPose3dTestShort});
}

}  // namespace glimmora::pages::demos
