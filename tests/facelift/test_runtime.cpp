// What every test of this executable finds installed in its runtime: every library, as the
// composition root installs them (the face-lift driver opens on the render queue and the detection
// input of the beauty features).
#include "composition/composition.h"
#include "testing/runtime_per_test.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  composition::Install(runtime, {});
}

}  // namespace glimmora::testing
