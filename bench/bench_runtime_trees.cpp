// The benchmark runtime of the behaviour trees.
#include "behaviortree/install.h"
#include "bench_runtime.h"

namespace glimmora::bench {

runtime::Runtime& BehaviourTrees(runtime::OwnedRuntime& owned) {
  owned->Install(behaviortree::kLibrary);
  return *owned;
}

}  // namespace glimmora::bench
