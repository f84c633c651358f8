// Start-up, exit and the frame callbacks. Initialize builds what the camera page needs once (the
// effect scene, the main camera, the render queue, every feature module) and registers the frame,
// touch and keyboard callbacks; SyncUpdate measures the frame, runs detection once and then the
// per-frame body (frame_body.cpp); Exit removes the callbacks and takes the entry's scenes down.
#include "blueprint_events/transaction_center.h"
#include "camera/camera_entry.h"
#include "camera/entry_modules.h"
#include "camera/frame_steps.h"
#include "core/debug/orvel_debug.h"
#include "core/logging.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/videodecet.h"
#include "engine/input/keyboard_delegate.h"
#include "engine/scene/scene_manager_extension.h"
#include "feature/capabilities.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/materials/pbrlighting.h"
#include "render/materials/scenetimerender.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "render/textures/emptyimage.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"

namespace glimmora::camera {
namespace {

// Timespan logs the frame rate once the summed steps pass this many seconds.
constexpr double kRateLogSeconds = 5;
// A step of this many seconds or more is answered as kLongStepAnswer, so a stall does not make the
// effects jump by its whole length.
constexpr double kLongStep = 0.1;
constexpr double kLongStepAnswer = 0.03;
constexpr const char* kEffectSceneType = "glimmoraScene";

// The transaction centre's requests go to the host bridge's OnRequest when the bridge offers it.
void RouteRequestsToHost(runtime::Runtime& runtime) {
  // The handler keeps a reference to the runtime, and looks the bridge up anew at each request; a
  // request that finds no bridge, or one without OnRequest, is dropped here.
  runtime.Get<blueprint_events::TransactionCenter>().SetOnRequest(
      [&runtime](std::int64_t type, std::int64_t id, double timeoutMs, const std::string& json) {
        host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
        if (ai && ai->Offers(host::AIOperation::OnRequest)) ai->OnRequest({type, id, timeoutMs, json});
      });
}

std::shared_ptr<render::CameraNode> MakeMainCamera() {
  auto camera = std::make_shared<render::CameraNode>();
  camera->SetName("MainCamera");
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  camera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  // Comes last, once both the projection and the view are set.
  camera->Recalculate();
  return camera;
}

// Does nothing off desktop or without a configured package. It needs the modules initialised,
// because the load hands the config to their LoadConfig; the face mark is set whatever the load
// answers.
void LoadDesktopTestPackage(CameraEntry& entry) {
  const HostSettings& settings = entry.Settings();
  if (!settings.Desktop() || !settings.desktopTestPackage) return;
  entry.GlimmoraLoadResource(*settings.desktopTestPackage);
  entry.Runtime().Get<detection::faceseg>().SetSegMark(detection_defined::detectType::Face, true);
}

// The framework is given names, not functions: they are the names bound in BindFrameEntries, and
// Exit has to remove the callbacks with the same agent and the same names.
void RegisterFrameCallbacks(CameraEntry& entry) {
  auto& framework = entry.Runtime().Get<tamrixcore::Engine>().GetFramework();
  framework.AddSynchronizeUpdateCallback(entry.Agent(), "SyncUpdate");
  framework.AddKeyboardCallback(entry.Agent(), "OnKeyboard");
  framework.AddTouchCallback(entry.Agent(), "OnTouch");
}

value::Values Initialize(CameraEntry& entry) {
  runtime::Runtime& runtime = entry.Runtime();
  feature::EntryState& state = entry.State();
  runtime.Get<engine::SceneManagerExtension>().GetOrCreateScene(kEffectSceneType);
  state.isloaded = false;
  // Made before the render queue and the feature modules, which are both handed this camera.
  entry.MainCamera() = MakeMainCamera();
  render::emptyimage::Initialize(runtime);
  render::pbrlighting::Initialize(runtime);
  render::scenetimerender::Initialize(runtime);
  runtime.Get<render::RenderQueue>().Initialize(entry.MainCamera());
  runtime.Get<render::RenderQueue>().Activate("Output");
  runtime.Get<detection_sources::videodecet>().Source().Initialize("test:palm/", "output%04d.jpg",
                                                                   "point.txt");
  entry.Features().InitializeAll(entry.MainCamera());
  LoadDesktopTestPackage(entry);
  RegisterFrameCallbacks(entry);
  // The test package may already have set isloaded, and the reset below would clear it; without
  // this copy the frame body would skip the package block for a package that did load.
  const bool loaded = state.isloaded;
  state = feature::EntryState{};  // running clear, counts and feature flags at their start values
  state.isloaded = loaded;
  // Set again after the reset, so that the first Timespan measures from here and does not count
  // the start-up work.
  state.begintime = entry.Now();
  core::LOG("initialize done");
  RouteRequestsToHost(runtime);
  EntryDebug(entry).ProfilerStart();
  return {value::Bool(true)};
}

void CallIfBound(CameraEntry& entry, feature::Entry name) {
  if (entry.IsBound(name)) entry.CallEntry(name);
}

// The callbacks go first, so the framework no longer calls into the entry while its features and
// scenes are taken down.
value::Values Exit(CameraEntry& entry) {
  runtime::Runtime& runtime = entry.Runtime();
  auto& framework = runtime.Get<tamrixcore::Engine>().GetFramework();
  framework.RemoveSynchronizeUpdateCallback(entry.Agent(), "SyncUpdate");
  framework.RemoveTouchCallback(entry.Agent(), "OnTouch");
  framework.RemoveKeyboardCallback(entry.Agent(), "OnKeyboard");
  // These entries are optional: one that is not bound is passed over.
  for (feature::Entry name : {feature::Entry::UnLoadFaceReshape, feature::Entry::UnLoadFaceBeauty,
                              feature::Entry::UnLoadSkinSmooth})
    CallIfBound(entry, name);
  auto& scenes = runtime.Get<engine::SceneManagerExtension>();
  // Scenes are deleted by ID, so the type is first turned into one; when the list holds no text
  // for it, nothing is deleted.
  const value::Value id = scenes.SceneType2SceneIDList()->get(kEffectSceneType);
  if (const std::string* text = id.asString()) scenes.DeleteSceneByID(*text);
  if (auto* loader = entry.Features().As<feature::SceneHolding>(feature::modules::kSceneLoader))
    loader->ReleaseAllResource();
  return {value::Bool(true)};
}

// Answers the seconds since begintime and moves begintime on, so each call starts the next
// measurement: a second call within one frame would get only the short rest.
value::Values Timespan(CameraEntry& entry) {
  feature::EntryState& state = entry.State();
  const double now = entry.Now();
  const double step = now - state.begintime;
  state.begintime = now;
  // The rate counts the raw step, not the shortened answer: 301 calls over 5.02 s log about 60,
  // long stalls included.
  state.cumtime += step;
  ++state.fps;
  if (state.cumtime > kRateLogSeconds) {
    const double rate = static_cast<double>(state.fps) / state.cumtime;
    state.cumtime = 0;
    state.fps = 0;
    core::LOG("logic fps " + std::to_string(rate));
  }
  // 0.016 is answered as it is; 0.1 and 2.0 both give 0.03.
  return {value::Num(step < kLongStep ? step : kLongStepAnswer)};
}

// Detection runs once per frame; a frame that starts while an earlier one is inside it skips it.
void RunDetection(CameraEntry& entry, bool detectorOn) {
  feature::EntryState& state = entry.State();
  if (state.runningsync) return;
  state.runningsync = true;
  feature::FlagReset reset{state.runningsync};
  // With the detector off the source is not updated here; the frame body does that itself when the
  // segment mark is clear.
  if (!detectorOn) return;
  entry.Runtime().Get<detection_sources::videodecet>().Update(state.def);
  entry.Runtime().Get<detection::faceseg>().RunSegment();
}

// The order matters: the step is stored in def first, because detection and the frame body both
// read it from there.
value::Values SyncUpdate(CameraEntry& entry) {
  // A disabled frame leaves begintime alone, so the first Timespan after a long pause sees the
  // whole pause and answers 0.03.
  if (entry.State().syncUpdateDisable) return {};
  const std::optional<value::Values> step = entry.CallEntry(feature::Entry::Timespan);
  // No answer, an empty one or one that is not a number gives a frame time of 0.
  entry.State().def = step && !step->empty() ? step->front().asNumber().value_or(0) : 0;
  RunDetection(entry, entry.Runtime().Get<detection::faceseg>().GetSegmentMark());
  return RunFrameBody(entry);
}

value::Values OnTouch(CameraEntry& entry, const value::Value& touch) {
  // A value that holds no TouchInfo is ignored, and the answer is empty either way.
  if (auto info = std::dynamic_pointer_cast<tamrixcore::TouchInfo>(touch.asHandle()))
    PushTouches(entry, *info);
  return {};
}

value::Values OnKeyboard(CameraEntry& entry, const value::Value& key, const value::Value& action) {
  entry.Runtime().Get<engine::KeyboardDelegate>().OnKeyboard(key, action);
  return {value::Bool(true)};
}

}  // namespace

// The bound functions keep a reference to the entry, so it must outlive them.
// CameraEntry::BuildObject puts on the host object only the entries that HasEntry reports.
void BindFrameEntries(CameraEntry& entry) {
  entry.Bind(feature::Entry::Initialize, [&entry](const value::Values&) { return Initialize(entry); });
  entry.Bind(feature::Entry::Exit, [&entry](const value::Values&) { return Exit(entry); });
  entry.Bind(feature::Entry::Timespan, [&entry](const value::Values&) { return Timespan(entry); });
  entry.Bind(feature::Entry::SyncUpdate, [&entry](const value::Values&) { return SyncUpdate(entry); });
  // Update and Ontime run the body without Timespan or RunDetection, so they reuse the def that
  // the last SyncUpdate stored.
  entry.Bind(feature::Entry::Update, [&entry](const value::Values&) { return RunFrameBody(entry); });
  entry.Bind(feature::Entry::Ontime, [&entry](const value::Values&) { return RunFrameBody(entry); });
  entry.Bind(feature::Entry::OnTouch,
             value::Unpacked([&entry](const value::Value& touch) { return OnTouch(entry, touch); }));
  entry.Bind(feature::Entry::OnKeyboard,
             value::Unpacked([&entry](const value::Value& key, const value::Value& action) {
               return OnKeyboard(entry, key, action);
             }));
}

}  // namespace glimmora::camera
