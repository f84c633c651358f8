#include "pages/demos/install.h"

#include "feature/page_entry.h"
#include "pages/demos/parallax_demo.h"
#include "pages/demos/pose3d_test.h"
#include "pages/demos/rigid_collision.h"
#include "pages/demos/spine_demo.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {

void Install(runtime::Runtime& runtime) {
  feature::PageEntries& entries = runtime.Get<feature::PageEntries>();
  // Each by its module and by the module's last name, which a test host's --entry gives.
  entries.Register<RigidCollision>({kRigidCollision, kRigidCollisionShort});
  entries.Register<SpineDemo>({kSpine, kSpineShort});
  entries.Register<ParallaxDemo>({kParallax, kParallaxShort});
  entries.Register<Pose3dTest>({kPose3dTest, kPose3dTestShort});
}

}  // namespace glimmora::pages::demos
