// The video-editing page's entry: its load, its start-up and exit, the frame step and the video and
// output operations.
#include "pages/cutter/main_cutter.h"

#include <cmath>
#include <utility>

#include "blueprint_events/transaction_center.h"
#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_manager_extension.h"
#include "feature/script_garbage.h"
#include "pages/cutter/audio_record.h"
#include "pages/cutter/audio_stretch.h"
#include "pages/cutter/entry_arguments.h"
#include "pages/cutter/smart_enhance_proxy.h"
#include "pages/cutter/video_cutter.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "platform/corelib/log.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/default_scene.h"
#include "render/textures/emptyimage.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "scenefx/editor_mix_effect_manager.h"
#include "scenefx/editor_sdf_subtitle_manager.h"
#include "scenefx/editor_touch_magic_manager.h"
#include "value/text_form.h"

namespace glimmora::pages::cutter {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
// One table serves both AddFrameCallbacks in Initialize and RemoveFrameCallbacks in Exit, so what
// is registered is exactly what is removed.
constexpr shell::FrameCallback kFrameCallbacks[] = {{Kind::SyncUpdate, shell::kSyncUpdate},
                                                    {Kind::Touch, shell::kOnTouch}};
constexpr float kNear = 0.01f;
constexpr float kFar = 20.0f;

core::OrvelDebug& Debug() {
  const core::HostFlags& flags = core::Flags();
  return core::OrvelDebug::Load({flags.On(core::Platform::Windows), flags.On(core::Platform::MacOS)});
}

// Builds the log prefix: Tagged("initialize") gives "[main_cutter::initialize]".
std::string Tagged(const char* what) {
  return std::string("[") + main_cutter::TAG + "::" + what + "]";
}

}  // namespace

// The references are fetched while the page is constructed, so a service missing from the runtime
// matters here and not at Initialize. The scene, camera and video input stay null until
// Initialize. The body sets the default scene name before it binds any operation.
main_cutter::main_cutter(runtime::Runtime& runtime)
    : Page(runtime, kMainCutter, Setup()),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Unclamped),
      runtime_(runtime),
      mix_(runtime.Get<scenefx::EditorMixEffectManager>()),
      touch_(runtime.Get<scenefx::EditorTouchMagicManager>()),
      subtitles_(runtime.Get<scenefx::EditorSDFSubtitleManager>()),
      stretch_(runtime.Get<AudioStretch>()),
      record_(runtime.Get<AudioRecord>()),
      proxy_(runtime.Get<SmartEnhanceProxy>()),
      videoCutter_(runtime.Get<VideoCutter>()) {
  RunLoadEffects();
  BindLifecycle();
  BindItemEntries();
  BindSubtitleEntries();
  BindServiceEntries();
}

// Static because its result is an argument of the base class constructor, which runs before any
// member of main_cutter exists.
shell::PageSetup main_cutter::Setup() {
  shell::PageSetup setup;
  setup.load.jitLine = false;  // said after the default scene is set (RunLoadEffects)
  setup.globals.needPause = shell::SetIn::OutsideEditor;  // in editor mode only _Agent
  setup.execOperation = false;                            // the page evaluates no command text
  return setup;
}

// Before any other module of the page: every node wrapper of the page, its video input and its
// managers makes its node in the page's scene. Then the line of the script runtime's compiler.
void main_cutter::RunLoadEffects() {
  runtime::RuntimeScope scope(runtime_);
  render::SetDefaultSceneName(kVideoPageScene);
  if (core::Flags().On(core::Platform::Android) || Debug().ProfilerSwitch()) core::LOG("turn off jit");
}

main_cutter::~main_cutter() {
  // Harmless after an earlier Exit, which leaves cutterScene null and makes this call return at
  // once. It runs in the body because the members Exit uses are still alive here.
  Exit();  // the framework calls back no page that is gone
}

void main_cutter::BindLifecycle() {
  using Whole = std::int64_t;
  // Offer has already started a stopped page before this body runs, so the call here then finds
  // Started() true and just answers true. A host that sends Initialize twice does not reset the
  // clock or the fields.
  Offer(Op::Initialize, [this](const value::Values&) { return value::Values{value::Bool(Initialize())}; });
  Bind(Op::Exit, [this] { return Exit(); });  // an exit does not start the page
  Offer(Op::SyncUpdate, [this](const value::Values&) {
    FrameStep();
    return value::Values{};
  });
  Offer(Op::Update, [this](const value::Values&) {
    FrameStep();
    return value::Values{};
  });
  // Read by hand instead of through TypedEntry: a missing argument counts as nil, and nil or
  // another kind of value is logged and answered with an empty list. It is therefore not a
  // refusal, and CallEntry still returns an answer.
  Offer(Op::OnTouch, [this](const value::Values& args) {
    const value::Value touch = args.empty() ? value::Nil() : args.front();
    if (const auto info = touch.asHandleOf<tamrixcore::TouchInfo>())
      OnTouch(*info);
    else
      core::ERROR("main_cutter OnTouch needs a touch record");
    return value::Values{};
  });
  Offer(Op::OnResizeView, TypedEntry("OnResizeView", [](Whole x, Whole y, Whole w, Whole h) {
          core::LOG(Tagged("OnResizeView") + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(w) + " " + std::to_string(h));
        }));
  Offer(Op::OnRecordStart, [](const value::Values&) { return value::Values{value::Bool(true)}; });
  Offer(Op::SetVideoTexture,
        TypedEntry("SetVideoTexture", [this](const value::Value& size, const value::Value& id) {
          return SetVideoTexture(size, id);
        }));
  Offer(Op::AttachRenderTarget, TypedEntry("AttachRenderTarget", [this](Whole fbo, Whole texture) {
          return AttachRenderTarget(fbo, texture);
        }));
  // Only stores the pair; the managers see it at the next FrameStep. On Windows that step adds to
  // the stored index and ignores the stored pts.
  Offer(Op::UpdateFrameIndexAndPts, TypedEntry("UpdateFrameIndexAndPts", [this](double index, double pts) {
          frameIndex = index;
          lastpts = pts;
          return true;
        }));
  Offer(Op::EnableSmartEnhance,
        TypedEntry("EnableSmartEnhance", [this](const value::Value& enable, Whole level, Whole shiftMs) {
          return EnableSmartEnhance(enable, level, shiftMs);
        }));
}

bool main_cutter::Initialize() {
  // Makes a repeated start a no-op. Started() tests cutterScene, which is set a few lines below,
  // so the page already counts as started while the rest of the start-up runs.
  if (Started()) return true;
  runtime::RuntimeScope scope(runtime_);
  core::LOG(Tagged("initialize"));
  cutterScene = render::GetOrCreateScene(Runtime(), kVideoPageScene);
  MakeMainCamera();
  render::textureloader::Initialize();
  render::emptyimage::Initialize(runtime_);
  video_ = videoCutter_.Load();
  // Needs the main camera, so MakeMainCamera has to come earlier. Load may give null on a platform
  // without a video input, and the page then runs without one.
  if (video_) video_->Initialize(mainCamera->GetNode(), kVideoFolder, kVideoPattern, kVideoPointFile);
  mix_.Initialize(kMixEffectSequenceBase);
  touch_.Initialize(kTouchMagicSequenceBase);
  subtitles_.Initialize(cutterScene, kSubtitleSequenceBase);
  stretch_.Initialize(cutterScene);
  record_.Initialize(cutterScene);
  proxy_.Forget();  // an effect of an earlier start went with its scene
  // The callback captures the runtime, not the page, so it stays valid when the page is destroyed.
  // The bridge is looked up again for each request, so one installed or replaced after the start
  // is still found.
  runtime_.Get<blueprint_events::TransactionCenter>().SetOnRequest(
      [&runtime = runtime_](std::int64_t type, std::int64_t id, double timeoutMs, const std::string& json) {
        host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
        if (ai && ai->Offers(host::AIOperation::OnRequest)) ai->OnRequest({type, id, timeoutMs, json});
      });
  // Registered after the scene, camera and managers are ready, since a frame step uses them all.
  // The clock starts last, which keeps the loading time above out of the first dt.
  AddFrameCallbacks(kFrameCallbacks);
  clock.Initialize();
  frameIndex = lastpts = curdef = mixEffectPts = 0;
  previewMode = false;
  core::LOG(Tagged("initialize") + " done");
  return true;
}

// The main camera looks down -z from the origin; the video input draws at its sequence, under every
// item's cameras.
void main_cutter::MakeMainCamera() {
  mainCamera = std::make_shared<render::CameraNode>();
  // The node may be null, in which case only the name is left out.
  if (const tamrixcore::NodePtr node = mainCamera->GetCameraNode()) node->SetName("MainCamera");
  mainCamera->CreateRealCameraProjection(kNear, kFar);
  mainCamera->LookAt({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f});
  mainCamera->Recalculate();
  mainCamera->Activate();
  mainCamera->SetSequenceCulling(false);
  mainCamera->SetSequence(kVideoMainCameraSequence);
}

// Takes down what Initialize built and answers true even when there was nothing to take down.
// Clearing cutterScene is what makes Started() false, so a later operation bound with Offer starts
// the page afresh.
bool main_cutter::Exit() {
  if (!Started()) return true;
  runtime::RuntimeScope scope(runtime_);
  // Removed first, so that no frame callback is registered while the scene is being deleted.
  RemoveFrameCallbacks(kFrameCallbacks);
  auto& scenes = runtime_.Get<engine::SceneManagerExtension>();
  // Scenes are deleted by id where the name has one on record, otherwise by the handle the page
  // holds. The local id must outlive text, which points into it.
  const value::Value id = scenes.SceneType2SceneIDList()->get(kVideoPageScene);
  if (const std::string* text = id.asString())
    scenes.DeleteSceneByID(*text);
  else
    scenes.DeleteScene(cutterScene);
  cutterScene = nullptr;
  mainCamera = nullptr;
  video_ = nullptr;
  subtitles_.Exit();
  return true;
}

std::int64_t main_cutter::ManagerIndex() const {
  // Drops the fraction the Windows clock builds up: a frameIndex of 12.7 reaches the managers as
  // 12.
  return static_cast<std::int64_t>(std::floor(frameIndex));
}

// Services move forward first, then the page's times are worked out, then the managers are given
// them. The managers must come last, or they would draw with the times of the previous step.
void main_cutter::FrameStep() {
  if (!Started()) return;
  runtime::RuntimeScope scope(runtime_);
  const double dt = clock.Step();
  runtime_.Get<blueprint_events::TransactionCenter>().Update(dt);
  if (video_) video_->Update(dt);
  proxy_.OnUpdated(dt);
  const bool windows = core::Flags().On(core::Platform::Windows);
  if (windows) {
    curdef = dt;
    // The index keeps its fraction between steps and wraps at 100. With frameIndex 99.5 and dt
    // 0.05 the sum is 99.5 + 1.2 = 100.7, which becomes 0.7, and the managers get frame 0.
    frameIndex = std::fmod(frameIndex + kWindowsFrameRate * dt, kWindowsFrameWrap);
    mixEffectPts = dt;
  } else if (previewMode) {
    // Time runs on from the last host pts although the host sends no new one. From curdef 2000, a
    // dt of 0.04 s gives 2040 while mixEffectPts stays at 2000, so touch magic moves and the mix
    // effects and subtitles hold still. On Windows the branch above wins and previewMode has no
    // effect here.
    curdef += dt * 1000.0;
  } else {
    curdef = lastpts;
    mixEffectPts = lastpts;
  }
  // The managers take different times: touch magic gets curdef, the mix effects and subtitles get
  // mixEffectPts. They differ only in or after a preview, until the next ordinary step sets both
  // to lastpts.
  mix_.updateFrameInfo(ManagerIndex(), mixEffectPts, windows);
  touch_.updateFrameInfo(ManagerIndex(), curdef, windows);
  subtitles_.UpdateFrameInfo(ManagerIndex(), mixEffectPts);
  Debug().ProfilerUpdate();
}

void main_cutter::OnTouch(const tamrixcore::TouchInfo& touchinfo) {
  if (Started()) touch_.SetTouchInfo(touchinfo);
}

bool main_cutter::SetVideoTexture(const value::Value& size, const value::Value& texId) {
  runtime::RuntimeScope scope(runtime_);
  // True is answered here too, so the host cannot tell from the answer that no texture was taken.
  if (!video_) {
    core::ERROR("main_cutter SetVideoTexture: no video input on this platform");
    return true;
  }
  video_->SetTexture(size, texId);
  Collect();
  // Without a current texture nothing is pushed, and this method leaves the entry published
  // earlier as it was.
  if (const tamrixcore::TexturePtr current = video_->GetVideoTexture().first)
    engine::DeviceResource::PushDeviceResource(engine::DeviceResource::LAST_QUEUE_TEXTURE,
                                               value::Value(current));
  return true;
}

// Needs a started page, because mainCamera is used unchecked; as an operation it has one, since
// Offer starts the page first. TakeHostTarget comes before the rest because they all share the
// rendertarget it sets.
bool main_cutter::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  runtime::RuntimeScope scope(runtime_);
  core::LOG(Tagged("AttachRenderTarget") + "platform android, fbo: " + std::to_string(fbo));
  TakeHostTarget(runtime_.Get<tamrixcore::Engine>().GetFramework(), fbo, texture);
  mainCamera->AttachRenderTarget(rendertarget);
  mix_.SetMainrt(rendertarget);
  touch_.SetMainrt(rendertarget);
  subtitles_.SetMainrt(rendertarget);
  return true;
}

bool main_cutter::EnableSmartEnhance(const value::Value& enable, std::int64_t level, std::int64_t shiftMs) {
  runtime::RuntimeScope scope(runtime_);
  core::LOG(Tagged("EnableSmartEnhance") + "enable: " + value::ToText(enable) +
            ", level: " + std::to_string(level) + ", shiftMs: " + std::to_string(shiftMs));
  // An empty optional does not equal true, so a value that holds no boolean ends in Disable, just
  // as false does.
  if (enable.asBoolean() == std::optional<bool>(true)) {
    // Init is run once per start: Initialize calls Forget, so after a restart the proxy is set up
    // again on the new main camera.
    if (!proxy_.IsInit()) proxy_.Init(mainCamera->GetNode());
    proxy_.Enable(static_cast<double>(level), static_cast<double>(shiftMs));
  } else {
    proxy_.Disable();
  }
  Collect();
  return true;
}

void main_cutter::Collect() {
  runtime_.Get<feature::ScriptGarbage>().Collect();
}

// Wraps an operation in the steps they share: enter the runtime scope, start the page if needed,
// run the body. Only EntryArgumentError is caught; any other exception passes on to the caller. A
// refused call returns an empty list here, which looks like the answer of an operation without a
// result, so refused_ carries the difference to CallEntry.
void main_cutter::Offer(Op operation, Operation body) {
  Bind(operation, Operation([this, body = std::move(body)](const value::Values& args) -> value::Values {
         runtime::RuntimeScope scope(runtime_);
         if (!Started()) Initialize();
         try {
           return body(args);
         } catch (const EntryArgumentError& error) {
           corelib::LogError(error.what);
           refused_ = true;
           return {};
         }
       }));
}

// Turns a refusal into no answer at all. The flag is cleared first so that an earlier refusal does
// not spoil this call. SyncUpdate, for example, answers an empty list and that list is returned,
// while an argument of the wrong kind sets refused_ and gives nullopt.
std::optional<value::Values> main_cutter::CallEntry(std::string_view name, const value::Values& args) {
  refused_ = false;
  std::optional<value::Values> answer = PageEntry::CallEntry(name, args);
  if (refused_) return std::nullopt;
  return answer;
}

}  // namespace glimmora::pages::cutter
