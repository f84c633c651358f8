#include "pages/demos/install.h"

#include "feature/page_entry.h"
#include "pages/demos/rigid_collision.h"
#include "runtime/runtime.h"

namespace glimmora::pages::demos {

void Install(runtime::Runtime& runtime) {
  runtime.Get<feature::PageEntries>().Register(
      kRigidCollision, [](runtime::Runtime& rt) { return std::make_unique<RigidCollision>(rt); });
}

}  // namespace glimmora::pages::demos
