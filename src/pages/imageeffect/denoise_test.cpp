/*
 * Runs the denoise test page: the constructor binds the operations by name, Initialize builds the
 * camera, render queue, detection input, sticker system and filter, and the framework then calls
 * Update and OnTouch through the bound names. The operations share the camera, the host's render
 * target and isloaded. The target may arrive before or after Initialize, and Update advances
 * nothing until a package load has succeeded. Abort uses the flags Initialize left to take back
 * the update callback.
 */
#include "pages/imageeffect/denoise_test.h"

#include <string>

#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "detection/pose/trans_posture.h"
#include "detection_sources/host_frame_size.h"
#include "detection_sources/videodecet.h"
#include "feature/script_garbage.h"
#include "pages/shell/debug_bracket.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "pages/shell/touch_handler.h"
#include "platform/corelib/application.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/shader_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/queue/render_queue.h"
#include "render/textures/async_texture.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "sticker/entry/glimmora.h"

namespace glimmora::pages::imageeffect {
namespace {

using shell::DebugBracket;

const maths::vector3 kOrigin{0, 0, 0}, kAhead{0, 0, -1}, kUp{0, 1, 0};

// Outside editor mode or in it, the entry is g_callbackhandle; nothing else is set at load.
shell::PageSetup Setup() {
  shell::PageSetup setup;
  setup.globals = {.needPause = shell::SetIn::Never,
                   .callbackHandle = shell::SetIn::EveryMode,
                   .main = shell::SetIn::Never};
  setup.execOperation = false;
  return setup;
}

// Initialize and Update both reach the debug switches through here, so both ask with the same two
// platform flags, in the order Windows, MacOS.
core::OrvelDebug& Debug() {
  const core::HostFlags& flags = core::Flags();
  return core::OrvelDebug::Load({flags.On(core::Platform::Windows), flags.On(core::Platform::MacOS)});
}

}  // namespace

// The filter only stores references to the engine, the vocabulary and the queue at this point, so
// these must outlive the page; its quad is left to Initialize. The bound functions capture this
// and are valid only as long as the page lives.
DenoiseTest::DenoiseTest(runtime::Runtime& runtime)
    : Page(runtime, kDenoiseTestShort, Setup()),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Unclamped),
      denoise(runtime.Get<tamrixcore::Engine>(), runtime.Get<tamrixcore::ShaderEntity>(),
              runtime.Get<render::RenderQueue>()) {
  Bind("Initialize", [this] { return Initialize(); });
  // Both ids are checked here, so the method itself can take plain integers; if either is missing,
  // the target in use stays in place.
  Bind("AttachRenderTarget", [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    if (!fbo || !texture)
      core::ERROR(Name() + ": AttachRenderTarget needs a frame buffer id and a texture id");
    else
      AttachRenderTarget(*fbo, *texture);
  });
  Bind("SetVideoTexture",
       [this](const value::Value& size, std::optional<std::uint32_t> id) { SetVideoTexture(size, id); });
  // A call without a path answers false but leaves isloaded alone, so a package that is already
  // running goes on.
  Bind("GlimmoraLoadResource", [this](const std::optional<std::string>& path) {
    if (path) return GlimmoraLoadResource(*path);
    core::ERROR(Name() + ": GlimmoraLoadResource needs the path of a package's configuration");
    return false;
  });
  Bind("GlimmoraUnloadResource", [this] { return GlimmoraUnloadResource(); });
  Bind("OnResizeView", [this](float x, float y, float w, float h) { OnResizeView(x, y, w, h); });
  Bind(shell::kUpdate, [this] { Update(); });
  Bind("Ontime", [this] { Update(); });
  Bind(shell::kOnTouch,
       shell::TouchHandler(Name() + ": ", [this](const tamrixcore::TouchInfo& touch) { OnTouch(touch); }));
  Bind("Abort", [this] { Abort(); });
  // The registry holds what it is handed (in place of the shell's weak one).
  Bind("RegisterCallback", [this](const value::FunctionPtr& function) {
    // Without a function the answer is an empty list, and the registry and its length stay as they
    // were.
    if (!function) {
      core::ERROR(Name() + ": RegisterCallback: the callback is not a function; nothing is registered");
      return value::Values{};
    }
    return servicecallbacks.RegisterCallback(Agent(), function);
  });
  Bind("CallbackFunction",
       [this](const value::Values& args) { return servicecallbacks.CallbackFunction(args); });
}

DenoiseTest::~DenoiseTest() {
  if (denoise.node) denoise.node->Destroy();
  if (maincamera) maincamera->Destroy();
}

// The order matters: the queue and the sticker system are handed the camera, so it is made first,
// and UseHostTarget passes a target on only once the queue is initialized. The answer is true
// whatever the package load on Windows returned; a failed load shows only in isloaded.
bool DenoiseTest::Initialize() {
  DebugBracket hooks;
  runtime::Runtime& rt = Runtime();
  isloaded = false;
  const core::HostFlags& flags = core::Flags();
  if (flags.On(core::Platform::IOS))
    rt.Get<feature::ScriptGarbage>().Tune({.pause = kIosGcPause, .stepMultiplier = kIosGcStepMultiplier});
  // Replaces the whole registry, so functions registered before Initialize are dropped and have to
  // be registered again.
  servicecallbacks = shell::StrongCallbacks{};
  render::textureloader::Initialize();
  MakeCamera();
  rt.Get<render::RenderQueue>().Initialize(maincamera);
  UseHostTarget();
  rt.Get<detection_sources::videodecet>().Source().Initialize(kNoiseFolder, kNoisePattern, kNoisePoints);
  rt.Get<sticker::glimmora>().Initialize(maincamera);
  if (flags.On(core::Platform::Windows))
    GlimmoraLoadResource(kFootballPackage);
  else
    render::AsyncTexture::SetMaxfps(rt, kSequenceFps);
  // The filter files its quad in the render queue and fits it to that queue's main camera, so it
  // has to come after the queue's own Initialize.
  denoise.Initialize();
  tamrixcore::Framework& framework = rt.Get<tamrixcore::Engine>().GetFramework();
  const core::OrvelDebug& debug = Debug();
  // Kept in a member because Abort must remove the callback by the matching call. On Windows with
  // only the debug switch on, this is true && (false || true), so synchronous; on other platforms
  // the switches make no difference.
  synchronousUpdate = flags.On(core::Platform::Windows) && (debug.ProfilerSwitch() || debug.DebugSwitch());
  if (synchronousUpdate) {
    core::LOG("AddSynchronizeUpdateCallback");
    framework.AddSynchronizeUpdateCallback(Agent(), shell::kUpdate);
  } else {
    core::LOG("AddAsynchronousUpdateCallback");
    framework.AddAsynchronousUpdateCallback(Agent(), shell::kUpdate);
  }
  updateRegistered_ = true;
  framework.AddTouchCallback(Agent(), shell::kOnTouch);
  clock.Initialize();
  core::LOG("initialize done");
  Debug().ProfilerStart();
  return true;
}

// A repeated Initialize destroys the earlier camera before replacing it. A host target that came
// before the camera existed is attached at the end.
void DenoiseTest::MakeCamera() {
  if (maincamera) maincamera->Destroy();
  maincamera = std::make_shared<render::CameraNode>();
  maincamera->CreateRealCameraProjection(kNear, kFar);
  maincamera->LookAt(kOrigin, kAhead, kUp);
  maincamera->Recalculate();
  maincamera->Activate();
  maincamera->SetClearColor({0, 1, 1, 1});
  maincamera->SetSequenceCulling(true);
  if (rendertarget) maincamera->AttachRenderTarget(rendertarget);
}

// Before Initialize there is neither a camera nor an initialized queue, so the target is only
// stored; MakeCamera and the UseHostTarget call in Initialize pick it up later.
void DenoiseTest::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  core::LOG("platform android, fbo:" + std::to_string(fbo));
  TakeHostTarget(Runtime().Get<tamrixcore::Engine>().GetFramework(), fbo, texture);
  if (maincamera) maincamera->AttachRenderTarget(rendertarget);
  UseHostTarget();
}

// The main camera ends the queue's chain: the queue re-attaches the chain's last camera to its output
// whenever it relinks, so the host's target is the queue's output too.
void DenoiseTest::UseHostTarget() {
  render::RenderQueue& queue = Runtime().Get<render::RenderQueue>();
  if (rendertarget && queue.Initialized()) queue.SetOutputRenderTarget(rendertarget, outputtexture);
}

void DenoiseTest::SetVideoTexture(const value::Value& size, std::optional<std::uint32_t> id) {
  Runtime().Get<detection_sources::videodecet>().Source().SetTexture(detection_sources::HostFrameSize(size),
                                                                     id, tamrixcore::PixelFormat{});
}

// The result overwrites isloaded, so a failed load also stops Update for a package that was
// running before. The collection runs after success and failure alike.
bool DenoiseTest::GlimmoraLoadResource(const std::string& path) {
  DebugBracket hooks;
  isloaded = Runtime().Get<sticker::glimmora>().LoadConfig(path);
  Runtime().Get<feature::ScriptGarbage>().Collect();
  return isloaded;
}

// The sticker system releases first, then the queue forgets what was released, and the collection
// comes last so that it can reclaim what both let go.
bool DenoiseTest::GlimmoraUnloadResource() {
  DebugBracket hooks;
  runtime::Runtime& rt = Runtime();
  isloaded = false;
  rt.Get<sticker::glimmora>().ReleaseResource();
  rt.Get<render::RenderQueue>().ForgetReleased();
  rt.Get<feature::ScriptGarbage>().Collect();
  return true;
}

// The page passes on only the size; the view's position is ignored, and the filter keeps the pixel
// offsets it was set up with.
void DenoiseTest::OnResizeView(float /*x*/, float /*y*/, float w, float h) {
  Runtime().Get<sticker::glimmora>().OnResizeView(w, h);
}

// The clock is stepped only past the isloaded check. As it is unclamped, the first step after a
// load can span the whole idle time: three seconds without a package give a dt of about 3.
void DenoiseTest::Update() {
  DebugBracket hooks;
  if (!isloaded) return;
  runtime::Runtime& rt = Runtime();
  const double dt = clock.Step();
  rt.Get<detection_sources::videodecet>().Update(dt);
  // The sticker system reads this frame's head poses: the pose module starts the frame afresh.
  rt.Get<detection::transposture>().Reset();
  rt.Get<sticker::glimmora>().Update(dt, maincamera);
  Debug().ProfilerUpdate();
}

// Point indices start at 1. Two points pressed in one event switch twice, turnUp going 1, 0, 1, so
// the filter ends as it began. This works without a loaded package too.
void DenoiseTest::OnTouch(const tamrixcore::TouchInfo& touch) {
  DebugBracket hooks;
  for (std::int64_t i = 1; i <= touch.GetPointCount(); ++i)
    if (touch.GetTouchType(i) == tamrixcore::TouchInfo::TT_PRESS) denoise.Switch();
}

void DenoiseTest::Abort() {
  tamrixcore::Framework& framework = Runtime().Get<tamrixcore::Engine>().GetFramework();
  // Clearing the flag below makes a second Abort skip the removal, as does an Abort before
  // Initialize; the application is asked to end in either case.
  if (updateRegistered_) {
    if (synchronousUpdate)
      framework.RemoveSynchronizeUpdateCallback(Agent(), shell::kUpdate);
    else
      framework.RemoveAsynchronousUpdateCallback(Agent(), shell::kUpdate);
    updateRegistered_ = false;
  }
  Runtime().Get<corelib::IApplication>().Abort();
}

}  // namespace glimmora::pages::imageeffect
