// What every test of this executable finds installed in its runtime: value, corelib, core, tamrixcore,
// gpu_engine, mlservice, vision, host, videocapture, editor, bundle_loading, blueprint_events,
// detection, engine, render, behaviortree, detection_sources, feature, posteffect, templates.
#include "behaviortree/install.h"
#include "blueprint_events/install.h"
#include "bundle_loading/install.h"
#include "core/install.h"
#include "detection/install.h"
#include "detection_sources/install.h"
#include "engine/layer/tamrixengine.h"
#include "feature/install.h"
#include "platform/corelib/install.h"
#include "platform/editor/install.h"
#include "platform/gpu_engine/install.h"
#include "platform/host/install.h"
#include "platform/mlservice/install.h"
#include "platform/tamrixcore/install.h"
#include "platform/videocapture/install.h"
#include "platform/vision/install.h"
#include "posteffect/install.h"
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
  gpu_engine::Install(runtime);
  mlservice::Install(runtime);
  vision::Install(runtime);
  host::Install(runtime);
  videocapture::Install(runtime);
  editor::Install(runtime);
  bundle_loading::Install(runtime);
  blueprint_events::Install(runtime);
  detection::Install(runtime);
  engine::Install(runtime);
  render::Install(runtime);
  behaviortree::Install(runtime);
  detection_sources::Install(runtime);
  feature::Install(runtime);
  posteffect::Install(runtime);
  templates::Install(runtime);
}

}  // namespace glimmora::testing
