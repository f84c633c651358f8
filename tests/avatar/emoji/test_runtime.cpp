// What every test of this executable finds installed in its runtime: every library, as the
// composition root installs them for a host without a bridge, a device or desktop detection sources.
#include "composition/composition.h"
#include "testing/runtime_per_test.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  composition::Install(runtime, {});
}

}  // namespace glimmora::testing
