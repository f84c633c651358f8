// The VR player's entry: its load, the host contract and the frame loop.
#include "pages/vr/main_vr.h"

#include <utility>

#include "core/global_flags.h"
#include "core/logging.h"
#include "core/profiling/profile_scope.h"
#include "engine/scene/scene_manager_extension.h"
#include "feature/debug_bracket.h"
#include "feature/entry_steps.h"
#include "feature/script_garbage.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/vr/vr_operations.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "render/defaults/defined.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"

namespace glimmora::pages::vr {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
// Initialize and Exit both walk this one list, so whatever is registered is also what gets
// removed.
constexpr shell::FrameCallback kFrameCallbacks[] = {{Kind::SyncUpdate, shell::kSyncUpdate},
                                                    {Kind::Keyboard, shell::kOnKeyboard},
                                                    {Kind::Touch, shell::kOnTouch}};

// The shell page as this entry loads: `_NeedPause` in every mode and nothing else of the shell's.
shell::PageSetup VRSetup() {
  shell::PageSetup setup;
  setup.globals = {.needPause = shell::SetIn::EveryMode,
                   .callbackHandle = shell::SetIn::Never,
                   .main = shell::SetIn::Never};
  setup.load.jitLine = false;
  setup.execOperation = false;
  setup.registry = false;
  return setup;
}

// Answers a copy, so settings provided after the page is made have no effect on it. Without the
// service the struct's defaults apply.
VRPlayerSettings SettingsOf(runtime::Runtime& runtime) {
  const VRPlayerSettings* given = runtime.Find<VRPlayerSettings>();
  return given ? *given : VRPlayerSettings{};
}

// A loader handed in through the options is moved out of them, leaving options.loader empty;
// otherwise the runtime's SceneLoader is wrapped by reference and has to outlive the page.
std::shared_ptr<VRLoader> LoaderOf(runtime::Runtime& runtime, VROptions& options) {
  if (options.loader) return std::move(options.loader);
  return std::make_shared<RuntimeVRLoader>(runtime.Get<scenefx::SceneLoader>());
}

// A function doing nothing with any arguments.
value::FunctionPtr Nothing(std::string name) {
  return value::MakeFunction(std::move(name), [](const value::Values&) { return value::Values{}; });
}

}  // namespace

main_vr::main_vr(runtime::Runtime& runtime, VROptions options)
    : Page(runtime, kMainVRShort, VRSetup()),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Threshold),
      timer_(runtime.Get<corelib::ITimerSystem>()),
      loader_(LoaderOf(runtime, options)),
      settings_(SettingsOf(runtime)) {
  // The scope makes this runtime the current one, since core::Flags and ProfileScope read the
  // profiler flag from it while the operations are wrapped.
  runtime::RuntimeScope scope(runtime);
  WrapOperations();
  BindOperations();
}

main_vr::~main_vr() = default;

// Builds each function object once and sends it through ProfileScope. The bodies call the page's
// methods or the clock directly and not the wrappers, so no call loops back into its own scope.
void main_vr::WrapOperations() {
  syncUpdate_ = core::ProfileScope(value::MakeFunction(shell::kSyncUpdate,
                                                       [this](const value::Values&) {
                                                         SyncUpdate();
                                                         return value::Values{};
                                                       }),
                                   "main_vr:SyncUpdate");
  timespan_ = core::ProfileScope(
      value::MakeFunction("Timespan",
                          [this](const value::Values&) { return value::Values{value::Num(clock.Step())}; }),
      "main_vr:Timespan");
  attach_ = core::ProfileScope(Nothing("AttachRenderTarget"), "main_vr:AttachRenderTarget");
  attachExtra_ = core::ProfileScope(Nothing("AttachExtraRenderTarget"), "main_vr:AttachExtraRenderTarget");
  frameWork_ = core::ProfileScope(value::MakeFunction("_Running",
                                                      [this](const value::Values&) {
                                                        FrameWork();
                                                        return value::Values{};
                                                      }),
                                  "main_vr:_Running");
  // The flag is read here once. Changing it later neither adds nor removes a scope on this page.
  scoped_ = core::Flags().profiler;
  // The decorator holds a reference to the loader; profiled_ is declared after loader_ and is
  // therefore destroyed before it.
  if (scoped_) profiled_ = std::make_unique<ProfiledVRUpdate>(*loader_);
}

void main_vr::BindOperations() {
  using Op = feature::VRMainEntry;
  Bind(Op::Initialize, [this] { return Initialize(); });
  // The host's call enters through the wrapped function, while SyncUpdate called directly on the
  // page skips the outer scope.
  Bind(Op::SyncUpdate, [this] { syncUpdate_->body({}); });
  Bind(Op::OnResizeView, [] {});
  Bind(Op::OnTouch, [] {});
  Bind(Op::OnKeyboard, [] {});
  Bind(Op::AttachRenderTarget, [this](const value::Values& args) {
    attach_->body(args);
    return value::Values{};
  });
  Bind(Op::AttachExtraRenderTarget, [this](const value::Values& args) {
    attachExtra_->body(args);
    return value::Values{};
  });
  // A missing or non-text path answers false without touching the loader or the scene held.
  Bind(Op::GlimmoraLoadResource,
       [this](const std::optional<std::string>& path) { return path && GlimmoraLoadResource(*path); });
  Bind(Op::GlimmoraUnloadResource, [this] { return GlimmoraUnloadResource(); });
  Bind(Op::Exit, [this] { return Exit(); });
}

// Asked anew at each use and not kept, because Exit drops the decorator and later calls then reach
// the plain loader.
VRLoader& main_vr::Loader() {
  if (profiled_) return *profiled_;
  return *loader_;
}

bool main_vr::Initialize() {
  runtime::RuntimeScope scope(Runtime());
  defScene = render::GetOrCreateScene(Runtime(), render::DefaultSceneName(Runtime()));
  Loader().Initialize();
  // The load runs before the callbacks are registered and before the clock starts, so its duration
  // does not count as a frame step. A failed load leaves isloaded false and Initialize still
  // answers true.
  if (core::Flags().Desktop()) GlimmoraLoadResource(settings_.desktopPackage);
  AddFrameCallbacks(kFrameCallbacks);
  running = false;
  clock.Initialize();
  core::LOG("initialize done");
  return true;
}

// The scoped path calls the same clock.Step inside the wrapper. Each call advances the clock, so
// it belongs once in a frame; a second call would measure only the time since the first.
double main_vr::Timespan() {
  if (!scoped_) return clock.Step();
  const value::Values step = timespan_->body({});
  // An empty answer or one that is no number counts as a step of 0, so the scene gets no advance
  // from it.
  return step.empty() ? 0 : step.front().asNumber().value_or(0);
}

void main_vr::SyncUpdate() {
  runtime::RuntimeScope scope(Runtime());
  // The step is taken before the frame work and whether or not a scene is loaded, which keeps the
  // clock running while the page is idle.
  def = Timespan();
  if (scoped_)
    frameWork_->body({});
  else
    FrameWork();
}

void main_vr::FrameWork() {
  feature::DebugBracket hooks;
  // Without a loaded scene there is nothing to step, and running blocks a second update while an
  // earlier one has not finished. The debug hooks bracket the skipped frame too.
  if (!isloaded || running) return;
  running = true;
  // Clears running when the scope is left, so an early way out of the update does not block the
  // frames after it.
  feature::FlagReset clear{running};
  Loader().UpdateVRScene(def);
}

bool main_vr::GlimmoraLoadResource(const std::string& path) {
  runtime::RuntimeScope scope(Runtime());
  // Checked before anything changes: a wrong path keeps the scene now playing, its isloaded flag
  // and the clock's start.
  if (!Runtime().Get<corelib::IFileSystem>().isFileExist(path)) {
    core::ERROR("GlimmoraLoadResource " + path + " not exist");
    return false;
  }
  isloaded = Loader().LoadVRScene(path);
  // Only the start time moves to now, after the load; the clock's other counters go on, unlike
  // with clock.Initialize. hasBegin marks the new start as valid.
  clock.begintime = timer_.GetTimevalue();
  clock.hasBegin = true;
  Runtime().Get<feature::ScriptGarbage>().Collect();
  return isloaded;
}

bool main_vr::GlimmoraUnloadResource() {
  runtime::RuntimeScope scope(Runtime());
  // Cleared before the release, so FrameWork no longer steps a scene that is being taken down.
  isloaded = false;
  Loader().ReleaseVRScene();
  Runtime().Get<corelib::IFileSystem>().SetResourcePath("");
  Runtime().Get<feature::ScriptGarbage>().Collect();
  return true;
}

bool main_vr::Exit() {
  runtime::RuntimeScope scope(Runtime());
  // The callbacks go first, so no frame or input event arrives while the scenes below are
  // released.
  RemoveFrameCallbacks(kFrameCallbacks);
  if (defScene) Runtime().Get<engine::SceneManagerExtension>().DeleteSceneByID(defScene->GetStaticID());
  defScene = nullptr;
  // A VR scene still loaded goes with the page: the loader's ReleaseAllResource releases a sticker
  // scene only, which would leave the VR scene and its running behaviours behind.
  if (isloaded) {
    isloaded = false;
    Loader().ReleaseVRScene();
  }
  Loader().ReleaseAllResource();
  // Last, because the release calls above still go through Loader(), which may be this decorator.
  profiled_.reset();
  return true;
}

}  // namespace glimmora::pages::vr
