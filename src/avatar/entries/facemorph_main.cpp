/*
 * Sets up a camera and the face morph module, then feeds the module a running time from every
 * Update. Initialize has to come first: it loads the configuration and takes the timer reading
 * from which Tick measures the first step.
 */
#include "avatar/entries/facemorph_main.h"

#include "avatar/facemorph/face_morph.h"
#include "core/logging.h"
#include "pages/shell/entry_abort.h"
#include "pages/shell/frame_callbacks.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::avatar::entries {
namespace {

constexpr float kNear = 1.0f;
constexpr float kFar = 10.0f;

}  // namespace

facemorph_main::facemorph_main(runtime::Runtime& runtime) : PageEntry(kFaceMorphMain), runtime_(runtime) {
  using feature::FacemorphMainEntry;
  Bind(FacemorphMainEntry::Initialize, [this] { return Initialize(); });
  Bind(FacemorphMainEntry::Update, [this] { Update(); });
  Bind(FacemorphMainEntry::Abort, [this] { Abort(); });
}

bool facemorph_main::Initialize() {
  tamrixcore::Framework& framework = runtime_.Get<tamrixcore::Engine>().GetFramework();
  camera = std::make_shared<render::CameraNode>(framework.GetResolution());
  camera->CreatePerspectiveProjection(kNear, kFar);
  camera->LookAt({0, 0, 5}, {0, 0, 0}, {0, 1, 0});
  camera->Activate();
  facemorph::FaceMorph& morph = runtime_.Get<facemorph::FaceMorph>();
  morph.Initialize();
  configLoaded = morph.LoadConfig(kFaceMorphConfig);
  // Abort passes the same agent and callback name, so the two calls must stay in step.
  framework.AddSynchronizeUpdateCallback(Agent(), pages::shell::kUpdate);
  // Read after the load, so loading time does not count in the first step.
  last_ = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  time = 0;
  core::LOG("initialize done");
  return true;
}

void facemorph_main::Tick() {
  const double now = runtime_.Get<corelib::ITimerSystem>().GetTimevalue();
  time += now - last_;
  last_ = now;
  // The overshoot is dropped, not carried over: 49.99 + 0.02 = 50.01 becomes 0, while exactly 50
  // is kept.
  if (time > kClockPeriod) time = 0;
}

void facemorph_main::Update() {
  Tick();
  if (configLoaded) runtime_.Get<facemorph::FaceMorph>().Update(time);
}

void facemorph_main::Abort() {
  pages::shell::AbortEntry(runtime_, Agent(), pages::shell::kUpdate);
}

}  // namespace glimmora::avatar::entries
