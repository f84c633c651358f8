// What every test of this executable finds installed in its runtime: value, corelib, core, tamrixcore,
// bundle_loading.
#include "bundle_loading/install.h"
#include "core/install.h"
#include "platform/corelib/install.h"
#include "platform/tamrixcore/install.h"
#include "testing/runtime_per_test.h"
#include "value/install.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  value::Install(runtime);
  corelib::Install(runtime);
  core::Install(runtime);
  tamrixcore::Install(runtime);
  bundle_loading::Install(runtime);
}

}  // namespace glimmora::testing
