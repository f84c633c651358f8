// What every test of this executable finds installed in its runtime: value, corelib, core, blueprint_events.
#include "blueprint_events/install.h"
#include "core/install.h"
#include "platform/corelib/install.h"
#include "testing/runtime_per_test.h"
#include "value/install.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  value::Install(runtime);
  corelib::Install(runtime);
  core::Install(runtime);
  blueprint_events::Install(runtime);
}

}  // namespace glimmora::testing
