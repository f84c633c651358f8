/*
 * Drives the runtime's live-portrait service for the sequences and picks the adapter by platform.
 * The shared base initializes the service, forwards calls and holds the result texture until
 * Clear. The phone adapter adds an animation path, while the desktop one loads a fixed
 * configuration, waits for the face detector and builds the portrait during construction,
 * remembering whether the detector was ready.
 */
#include "templates/wemba/portrait_adapters.h"

#include "avatar/liveportrait/live_portrait.h"
#include "core/helpers/sleep.h"
#include "core/logging.h"
#include "runtime/runtime.h"
#include "templates/wemba/defined.h"
#include "templates/wemba/sequence_variant.h"

namespace glimmora::templates::wemba {

// The runtime is kept beside the service because Clear opens a scope on it and the desktop adapter
// looks up its wait settings there. Both are references, so the runtime must outlive the adapter.
LiveportraitBase::LiveportraitBase(runtime::Runtime& runtime, std::optional<double> startTime,
                                   std::optional<double> lastTime, const CanvasSize& canvas)
    : runtime_(runtime), service_(runtime.Get<avatar::liveportrait::liveportrait>()) {
  runtime::RuntimeScope scope(runtime);
  service_.Initialize(startTime, lastTime);
  service_.SetFboSize(canvas.Pixels());
}

void LiveportraitBase::SetFboSize(maths::vector2 size) {
  service_.SetFboSize(size);
}

void LiveportraitBase::Update(double time) {
  service_.Update(time);
}

tamrixcore::TexturePtr LiveportraitBase::GetPortraitTex() {
  // Only a real texture is held; while the service answers null, each call asks again.
  if (!PortraitTex) PortraitTex = service_.GetPortraitTex();
  return PortraitTex;
}

bool LiveportraitBase::LoadConfig(const std::string& path) {
  return service_.LoadConfig(path);
}

void LiveportraitBase::SetAnimPath(const std::string& path) {
  service_.SetAnimPath(path);
}

bool LiveportraitBase::UpdateTessalyMaterial() {
  return service_.UpdateTessalyMaterial();
}

bool LiveportraitBase::IsMLInitDone() const {
  return service_.IsMLInitDone();
}

void LiveportraitBase::Clear() {
  // Clear opens its own scope, so it can be called with none open.
  runtime::RuntimeScope scope(runtime_);
  service_.ReleaseResource();
  PortraitTex.reset();
}

liveportrait_mobile::liveportrait_mobile(runtime::Runtime& runtime, std::optional<double> startTime,
                                         std::optional<double> lastTime, const std::string& animationPath,
                                         const CanvasSize& canvas)
    : LiveportraitBase(runtime, startTime, lastTime, canvas) {
  // The base constructor has already run, so the path is set after the service's Initialize.
  SetAnimPath(animationPath);
}

liveportrait_windows::liveportrait_windows(runtime::Runtime& runtime, std::optional<double> startTime,
                                           std::optional<double> lastTime, const CanvasSize& canvas)
    : LiveportraitBase(runtime, startTime, lastTime, canvas) {
  // The base constructor's scope ended with its body, so the loading, waiting and building below
  // need one of their own.
  runtime::RuntimeScope scope(runtime);
  const std::string config(defined::LivePortraitConfigPath);
  // A configuration that does not load is logged but does not end construction; the detector wait
  // still follows.
  if (!LoadConfig(config)) core::ERROR("liveportrait_windows: " + config + " does not load");
  detectorReady = WaitForDetector();
  if (!detectorReady) {
    core::ERROR("liveportrait_windows: the face detector of " + config + " is not ready after " +
                std::to_string(kPortraitWaitAsks) + " asks; no portrait is built");
    return;
  }
  // Naming the base skips the override's readiness test, which has just been made above.
  if (!LiveportraitBase::UpdateTessalyMaterial())
    core::ERROR("liveportrait_windows: the portrait of " + config + " is not built");
}

// Blocks the calling thread. Each failed ask is followed by a sleep, so the longest wait is
// kPortraitWaitAsks times kPortraitWaitSeconds: with 3 asks it would ask and sleep three times,
// then answer false. A detector that is ready at once costs no sleep.
bool liveportrait_windows::WaitForDetector() {
  const std::function<void(double)>& sleep = runtime_.Get<PortraitDetectorWait>().sleep;
  for (int ask = 1; ask <= kPortraitWaitAsks; ++ask) {
    if (IsMLInitDone()) return true;
    // A sleep function set in the runtime replaces the real one. The test is needed because
    // calling an empty std::function throws.
    if (sleep)
      sleep(kPortraitWaitSeconds);
    else
      core::Sleep(kPortraitWaitSeconds);
  }
  return false;
}

bool liveportrait_windows::UpdateTessalyMaterial() {
  // The flag is tested first, so without a ready detector the service is not asked to build.
  return detectorReady && LiveportraitBase::UpdateTessalyMaterial();
}

std::unique_ptr<LiveportraitBase> MakePortraitAdapter(runtime::Runtime& runtime,
                                                      const LivePortraitConfig& portrait,
                                                      const CanvasSize& canvas) {
  // The desktop adapter gets no animation path, and a platform with no variant gets null, which
  // callers must test for.
  const std::optional<SequenceVariant> variant = SelectSequenceVariant();
  if (variant == SequenceVariant::Windows)
    return std::make_unique<liveportrait_windows>(runtime, portrait.StartTime, portrait.LastTime, canvas);
  if (variant == SequenceVariant::Phone)
    return std::make_unique<liveportrait_mobile>(runtime, portrait.StartTime, portrait.LastTime,
                                                 portrait.animationFullPath.value_or(""), canvas);
  return nullptr;
}

}  // namespace glimmora::templates::wemba
