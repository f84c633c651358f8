// What every test of this executable finds installed in its runtime: nothing.
#include "testing/runtime_per_test.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  (void)runtime;  // each test composes its own runtime
}

}  // namespace glimmora::testing
