// The per-frame body, in its fixed order: the sticker scene's camera, recording, rotation and
// gesture events, detection when SyncUpdate left it, the beauty features, the package block (only
// while a package is loaded, never re-entered), and the always-block of stylised effects.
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

// The profiler scope each feature's per-frame update runs in (none for the features without one).
constexpr std::pair<Feature, std::string_view> kUpdateScopes[] = {
    {Feature::Makeup, "makeup:Update"},
    {Feature::EditorMakeup, "editormakeup:Update"},
    {Feature::FaceBeauty, "main:UpdateFaceBeauty"},
    {Feature::FaceReshape, "main:UpdateFaceReshape"},
    {Feature::Sticker, "glimmora:Update"},
    {Feature::Emoji, "blendshape:Update"},
    {Feature::LightGame, "lightgame:Update"},
    {Feature::Filter, "filter:Update"},
    {Feature::Pupil, "pupil:Update"},
    {Feature::Wemba, "wemba:Update"},
    {Feature::QuillMere, "quillmere:Update"},
    {Feature::OmbreaVfx, "ombreavfx:Update"},
    {Feature::SceneLoader, "SceneLoader:UpdateSticker"},
    {Feature::DetectMagic, "detectmagic:Update"},
    {Feature::StylishFilters, "stylishFilter:Update"},
    {Feature::Bling, "blingeffect:Update"},
    {Feature::Line, "lineeffect:Update"},
    {Feature::PostEffectFilter, "posteffectfilter:Update"},
    {Feature::EditorStylish, "EditorStylish:Update"},
};

// A feature's per-frame update, inside its profiler scope when it has one. Every update of a feature
// by the frame goes through here.
void UpdateFeature(CameraEntry& entry, Feature feature, double dt) {
  for (const auto& [scoped, scope] : kUpdateScopes)
    if (scoped == feature) {
      entry.Profiler().Step(scope, [&] { entry.Features()[feature].Update(dt); });
      return;
    }
  entry.Features()[feature].Update(dt);
}

void UpdateBeauty(CameraEntry& entry, double dt) {
  feature::EntryState& state = entry.State();
  if (state.isMakeup || state.isloaded) entry.Runtime().Get<detection::transposture>().Reset();
  if (state.isMakeup) UpdateFeature(entry, Feature::Makeup, dt);
  entry.Profiler().Step("main:UpdateMakeupMask",
                        [&] { entry.Runtime().Get<engine::SceneManagerExtension>().UpdateMakeupMask(dt); });
  if (state.isedimakeup) UpdateFeature(entry, Feature::EditorMakeup, dt);
  UpdateFeature(entry, Feature::SkinSmooth, dt);
  UpdateFeature(entry, Feature::FaceBeauty, dt);
  if (state.facereshapeversion > 0) UpdateFeature(entry, Feature::FaceReshape, dt);
  if (state.isbackground) UpdateFeature(entry, Feature::Background, dt);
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
  entry.Profiler().Step("ObjectStateWrapper.Update", [] { core::ObjectStateWrapper::Update(); });
  for (Feature feature : kPackageOrder) UpdateFeature(entry, feature, dt);
  if (auto* particles = entry.Runtime().Find<render::ParticleUpdateService>())
    entry.Profiler().Step("particleupdateservice:AsyncUpdate", [particles] { particles->AsyncUpdate(); });
  auto& centre = entry.Runtime().Get<blueprint_events::TransactionCenter>();
  entry.Profiler().Step("TC:Update", [&] { centre.Update(dt); });
}

// The stylised effects update every frame, package or not.
void RunAlwaysBlock(CameraEntry& entry, double dt) {
  UpdateFeature(entry, Feature::StylishFilters, dt);
  UpdateFeature(entry, Feature::Bling, 0);
  UpdateFeature(entry, Feature::Line, 0);
  UpdateFeature(entry, Feature::PostEffectFilter, dt);
  UpdateFeature(entry, Feature::EditorStylish, dt);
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
  RunAlwaysBlock(entry, dt);
  if (auto* services = runtime.Find<corelib::IServicesSystem>()) services->DeliverAnswers();
  EntryDebug(entry).ProfilerUpdate();
  return {};
}

}  // namespace

value::Values RunFrameBody(CameraEntry& entry) {
  return entry.Profiler().Step("main:_Running", [&entry] { return RunFrameSteps(entry); });
}

}  // namespace glimmora::camera
