// The per-frame body, in its fixed order: the sticker scene's camera, recording, rotation and
// gesture events, detection when SyncUpdate left it, the beauty features, the package block (only
// while a package is loaded, never re-entered), and the always-block of stylised effects.
#include "blueprint_events/transaction_center.h"
#include "camera/camera_entry.h"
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

void UpdateBeauty(CameraEntry& entry, double dt) {
  feature::EntryState& state = entry.State();
  FeatureModules& features = entry.Features();
  if (state.isMakeup || state.isloaded) entry.Runtime().Get<detection::transposture>().Reset();
  if (state.isMakeup) features[Feature::Makeup].Update(dt);
  entry.Runtime().Get<engine::SceneManagerExtension>().UpdateMakeupMask(dt);
  if (state.isedimakeup) features[Feature::EditorMakeup].Update(dt);
  features[Feature::SkinSmooth].Update(dt);
  features[Feature::FaceBeauty].Update(dt);
  if (state.facereshapeversion > 0) features[Feature::FaceReshape].Update(dt);
  if (state.isbackground) features[Feature::Background].Update(dt);
}

// The package features, in the order they depend on each other.
constexpr Feature kPackageOrder[] = {
    Feature::Sticker, Feature::Emoji,     Feature::LightGame, Feature::Filter,      Feature::Pupil,
    Feature::Wemba,   Feature::QuillMere, Feature::OmbreaVfx, Feature::SceneLoader, Feature::DetectMagic};

void RunPackageBlock(CameraEntry& entry, double dt) {
  feature::EntryState& state = entry.State();
  if (!state.isloaded || state.running) return;
  state.running = true;
  feature::FlagReset reset{state.running};
  core::ObjectStateWrapper::Update();
  for (Feature feature : kPackageOrder) entry.Features()[feature].Update(dt);
  if (auto* particles = entry.Runtime().Find<render::ParticleUpdateService>()) particles->AsyncUpdate();
  auto& centre = entry.Runtime().Get<blueprint_events::TransactionCenter>();
  entry.Profiler().Step("TC:Update", [&] { centre.Update(dt); });
}

// The stylised effects update every frame, package or not.
void RunAlwaysBlock(CameraEntry& entry, double dt) {
  FeatureModules& features = entry.Features();
  features[Feature::StylishFilters].Update(dt);
  features[Feature::Bling].Update(0);
  features[Feature::Line].Update(0);
  features[Feature::PostEffectFilter].Update(dt);
  features[Feature::EditorStylish].Update(dt);
}

}  // namespace

core::OrvelDebug& EntryDebug(const CameraEntry& entry) {
  const Platform platform = entry.Settings().platform;
  return core::OrvelDebug::Load({platform == Platform::Windows, platform == Platform::MacOS});
}

bool HoldsStickerScene(CameraEntry& entry) {
  auto* loader = entry.Features().As<feature::SceneHolding>(Feature::SceneLoader);
  return loader && loader->HoldsStickerScene();
}

value::Values RunFrameBody(CameraEntry& entry) {
  runtime::Runtime& runtime = entry.Runtime();
  if (HoldsStickerScene(entry) && entry.MainCamera()) entry.MainCamera()->Deactivate();
  FoldRecording(entry);
  PushScreenRotation(entry);
  PushGestures(entry);
  const double dt = entry.State().def;
  if (!runtime.Get<detection::faceseg>().GetSegmentMark())
    runtime.Get<detection_sources::videodecet>().Source().Update(dt);
  UpdateBeauty(entry, dt);
  RunPackageBlock(entry, dt);
  RunAlwaysBlock(entry, dt);
  if (auto* services = runtime.Find<corelib::IServicesSystem>()) services->DeliverAnswers();
  EntryDebug(entry).ProfilerUpdate();
  return {};
}

}  // namespace glimmora::camera
