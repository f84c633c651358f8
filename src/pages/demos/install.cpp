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
  for (const char* name : {kRigidCollision, kRigidCollisionShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<RigidCollision>(rt); });
  for (const char* name : {kSpine, kSpineShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<SpineDemo>(rt); });
  for (const char* name : {kParallax, kParallaxShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<ParallaxDemo>(rt); });
  for (const char* name : {kPose3dTest, kPose3dTestShort})
    entries.Register(name, [](runtime::Runtime& rt) { return std::make_unique<Pose3dTest>(rt); });
}

}  // namespace glimmora::pages::demos
