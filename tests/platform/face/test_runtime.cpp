// What every test of this executable finds installed in its runtime: value, corelib, tamrixcore,
// vision, face.
#include "platform/corelib/install.h"
#include "platform/face/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "testing/runtime_per_test.h"
#include "value/install.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  value::Install(runtime);
  corelib::Install(runtime);
  tamrixcore::Install(runtime);
  vision::Install(runtime);
  face::Install(runtime);
}

}  // namespace glimmora::testing
