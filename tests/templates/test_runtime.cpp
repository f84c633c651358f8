// What every test of this executable finds installed in its runtime: value, corelib, core, tamrixcore,
// mlservice, vision, host, bundle_loading, blueprint_events, detection, engine, render, templates.
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "engine/layer/tamrixengine.h"
#include "platform/corelib/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/vision/install.h"
#include "render/install.h"
#include "templates/install.h"
#include "testing/runtime_per_test.h"
#include "value/install.h"

namespace glimmora::testing {

void InstallTestRuntime(runtime::Runtime& runtime) {
  value::Install(runtime);
  corelib::Install(runtime);
  core::Install(runtime);
  tamrixcore::Install(runtime);
  mlservice::Install(runtime);
  vision::Install(runtime);
  host::Install(runtime);
  bundle_loading::Install(runtime);
  blueprint_events::Install(runtime);
  detection::Install(runtime);
  engine::Install(runtime);
  render::Install(runtime);
  templates::Install(runtime);
}

}  // namespace glimmora::testing
