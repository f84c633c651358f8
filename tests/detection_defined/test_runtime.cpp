// What every test of this executable finds installed in its runtime: value.
#include "testing/runtime_per_test.h"
#include "value/install.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  value::Install(runtime);
}

}  // namespace glimmora::testing
