// The per-frame body, in its fixed order: the sticker scene's camera, recording, rotation and
// gesture events, detection when SyncUpdate left it, the makeup and beauty phases around the makeup
// mask, the package block (only while a package is loaded, never re-entered), and the stylised phase;
// the modules of each phase in the order their specs declare.
#include <string_view>
#include <utility>

#include "blueprint_events/transaction_center.h"
#include "camera/camera_entry.h"
#include "camera/classify_feed.h"
#include "camera/event/record.h"
#include "camera/frame_steps.h"
#include "core/debug/orvel_debug.h"
#include "core/state/object_state_wrapper.h"
#include "detection/pose/trans_posture.h"
#include "detection/segment/faceseg.h"
#include "detection_sources/videodecet.h"
#include "engine/scene/scene_manager_extension.h"
#include "feature/capabilities.h"
#include "platform/corelib/services/services_system.h"
#include "render/nodes/camera_node.h"
#include "render/particles/particle_update_service.h"
#include "runtime/runtime.h"

namespace glimmora::camera {
namespace {

// Several start and stop calls between two frames give one event; equal counts give a stop.
void FoldRecording(CameraEntry& entry) {
  feature::EntryState& state = entry.State();
  if (state.recordStartCnt == 0 && state.recordStopCnt == 0) return;
  if (state.recordStartCnt > state.recordStopCnt)
    entry.Profiler().Step("Record:OnRecordStart", [] { Record::OnRecordStart(); });
  else
    entry.Profiler().Step("Record:OnRecordStop", [] { Record::OnRecordStop(); });
  state.recordStartCnt = 0;
  state.recordStopCnt = 0;
}

// A feature's per-frame update when its gate lets it, inside its profiler scope when it has one.
// Every update of a feature by the frame goes through here.
void UpdateFeature(CameraEntry& entry, const feature::ModuleSpec& spec, feature::FeatureModule& module,
                   double dt) {
  if (spec.when && !spec.when(entry.State())) return;
  const double time = spec.time == feature::UpdateTime::Zero ? 0 : dt;
  if (spec.updateScope.empty())
    module.Update(time);
  else
    entry.Profiler().Step(spec.updateScope, [&] { module.Update(time); });
}

// The modules of an update phase, in their order.
void UpdateModulesOf(CameraEntry& entry, feature::UpdatePhase phase, double dt) {
  entry.Features().ForEachIn(entry.Features().Schedule().Phase(phase),
                             [&](const feature::ModuleSpec& spec, feature::FeatureModule& module) {
                               UpdateFeature(entry, spec, module, dt);
                             });
}

void UpdateBeauty(CameraEntry& entry, double dt) {
  feature::EntryState& state = entry.State();
  if (state.isMakeup || state.isloaded) entry.Runtime().Get<detection::transposture>().Reset();
  UpdateModulesOf(entry, feature::UpdatePhase::Makeup, dt);
  entry.Profiler().Step("main:UpdateMakeupMask",
                        [&] { entry.Runtime().Get<engine::SceneManagerExtension>().UpdateMakeupMask(dt); });
  UpdateModulesOf(entry, feature::UpdatePhase::Beauty, dt);
}

void RunPackageBlock(CameraEntry& entry, double dt) {
  feature::EntryState& state = entry.State();
  if (!state.isloaded || state.running) return;
  state.running = true;
  feature::FlagReset reset{state.running};
  entry.Profiler().Step("ObjectStateWrapper.Update", [] { core::ObjectStateWrapper::Update(); });
  UpdateModulesOf(entry, feature::UpdatePhase::Package, dt);
  if (auto* particles = entry.Runtime().Find<render::ParticleUpdateService>())
    entry.Profiler().Step("particleupdateservice:AsyncUpdate", [particles] { particles->AsyncUpdate(); });
  auto& centre = entry.Runtime().Get<blueprint_events::TransactionCenter>();
  entry.Profiler().Step("TC:Update", [&] { centre.Update(dt); });
}

}  // namespace

core::OrvelDebug& EntryDebug(const CameraEntry& entry) {
  const Platform platform = entry.Settings().platform;
  return core::OrvelDebug::Load({platform == Platform::Windows, platform == Platform::MacOS});
}

bool HoldsStickerScene(CameraEntry& entry) {
  auto* loader = entry.Features().As<feature::SceneHolding>(feature::modules::kSceneLoader);
  return loader && loader->HoldsStickerScene();
}

namespace {

// The steps of the frame body, in order.
value::Values RunFrameSteps(CameraEntry& entry) {
  runtime::Runtime& runtime = entry.Runtime();
  const bool held = HoldsStickerScene(entry);
  if (entry.MainCamera()) {
    if (held)
      entry.MainCamera()->Deactivate();
    else if (entry.State().stickerSceneHeld)
      // The package scene went while the package stays (an effect that unloaded itself): the main
      // camera draws the final image again, as after the host's unload.
      entry.MainCamera()->Activate();
  }
  entry.State().stickerSceneHeld = held;
  FoldRecording(entry);
  entry.Profiler().Step("main:_DispatchScreenRotation", [&entry] { PushScreenRotation(entry); });
  PushGestures(entry);
  const double dt = entry.State().def;
  if (!runtime.Get<detection::faceseg>().GetSegmentMark())
    runtime.Get<detection_sources::videodecet>().Update(dt);
  FeedClassifiers(entry);
  UpdateBeauty(entry, dt);
  RunPackageBlock(entry, dt);
  UpdateModulesOf(entry, feature::UpdatePhase::Stylised, dt);  // every frame, package or not
  if (auto* services = runtime.Find<corelib::IServicesSystem>()) services->DeliverAnswers();
  EntryDebug(entry).ProfilerUpdate();
  return {};
}

}  // namespace

value::Values RunFrameBody(CameraEntry& entry) {
  return entry.Profiler().Step("main:_Running", [&entry] { return RunFrameSteps(entry); });
}

}  // namespace glimmora::camera
