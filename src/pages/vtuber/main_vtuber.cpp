// The avatar app's entry: its load, the host contract and the frame loop.
#include "pages/vtuber/main_vtuber.h"

#include <chrono>

#include "core/debug/orvel_debug.h"
#include "core/global_flags.h"
#include "core/helpers/shared_random.h"
#include "core/logging.h"
#include "core/time_seed.h"
#include "engine/resources/device_resource.h"
#include "engine/scene/scene_manager_extension.h"
#include "feature/entry_steps.h"
#include "feature/script_garbage.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "pages/vtuber/avatar_test_root.h"
#include "pages/vtuber/vtuber_operations.h"
#include "platform/corelib/timer_system.h"
#include "platform/host/dovrapp.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/textures/emptyimage.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "scenefx/scene_loader.h"
#include "value/table.h"

namespace glimmora::pages::vtuber {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
// Used for both adding in Initialize and removing in Exit, so the two stay matched.
constexpr shell::FrameCallback kFrameCallbacks[] = {{Kind::SyncUpdate, shell::kSyncUpdate},
                                                    {Kind::Keyboard, shell::kOnKeyboard},
                                                    {Kind::Touch, shell::kOnTouch},
                                                    {Kind::AfterRender, "AfterRender"}};
constexpr int kPlaceholderSide = 16;

std::int64_t WallSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// The switches for both systems are off when desktop is false. Callers pass desktop_, the value
// read at construction.
core::OrvelDebug& Debug(bool desktop) {
  return core::OrvelDebug::Load({core::Flags().On(core::Platform::Windows) && desktop,
                                 core::Flags().On(core::Platform::MacOS) && desktop});
}

// The first and second element of a {width, height} list.
std::optional<maths::vector2> SizeOf(const value::Value& size) {
  // Script lists count from 1. {720, 1280} gives the vector (720, 1280); {720} or {0, 1280} gives
  // nothing.
  const value::Table* list = size.tablePointer();
  if (!list) return std::nullopt;
  const std::optional<double> width = list->rawget(std::int64_t{1}).asNumber();
  const std::optional<double> height = list->rawget(std::int64_t{2}).asNumber();
  if (!width || !height || *width <= 0 || *height <= 0) return std::nullopt;
  return maths::vector2(static_cast<float>(*width), static_cast<float>(*height));
}

}  // namespace

main_vtuber::main_vtuber(runtime::Runtime& runtime, VtuberOptions options)
    : Page(runtime, kMainVtuber),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Threshold),
      options_(std::move(options)) {
  // Flags are read from the current runtime, so the scope has to stand before Desktop() is asked.
  runtime::RuntimeScope scope(runtime);
  desktop_ = core::Flags().Desktop();
  // A seconds function in the options replaces the wall clock, which makes the seed, and with it
  // the shared random sequence, repeatable.
  seed = core::TimeSeed(options_.seconds ? options_.seconds() : WallSeconds());
  runtime.Get<core::SharedRandom>().Seed(seed);
  // In editor mode the page's own object takes the agent's place.
  if (EditorMode()) SetAgent(value::Value(Object()));
  BindFrameLoop();
  BindSceneOperations();
  BindInputOperations();
}

main_vtuber::~main_vtuber() = default;

void main_vtuber::BindFrameLoop() {
  using Op = feature::VtuberMainEntry;
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(Op::Exit, [this] { return Exit(); });
  Bind(Op::SyncUpdate, [this] { SyncUpdate(); });
  Bind(Op::Update, [this] { Update(); });
  // Ontime is a second name for Update: it runs the frame again without measuring a step.
  Bind(Op::Ontime, [this] { Update(); });
  Bind(Op::AfterRender, [this] { AfterRender(); });
  Bind(Op::OnResizeView, [] {});
  Bind(Op::AttachRenderTarget, [this](std::optional<std::int64_t> fbo, std::optional<std::int64_t> texture) {
    // Both ids must be present, as 0 is not assumed for either; the refusal is logged and the
    // target held stays.
    if (!fbo || !texture) {
      core::ERROR("main_vtuber AttachRenderTarget needs a frame buffer id and a texture id");
      return false;
    }
    return AttachRenderTarget(*fbo, *texture);
  });
  Bind(Op::SetVideoTexture, [this](const value::Value& size, std::optional<std::int64_t> video,
                                   std::optional<std::int64_t> format) {
    // A missing texture id becomes 0 and a missing format becomes PF_R8G8B8A8; the size is passed
    // on unchecked, since only the OpenGL branch needs it.
    return SetVideoTexture(size, video.value_or(0), format.value_or(tamrixcore::PF_R8G8B8A8));
  });
  Bind(Op::ThreadExit, [this] { return ThreadExit(); });
  Bind(Op::ScriptGC, [this] { ScriptGC(); });
}

// The counters move only once the debugger has started, but the coroutine hooks are switched
// either way. Each DebugOn here is paired with a DebugOff at the end of the same method, so on and
// off should stay equal between calls.
void main_vtuber::DebugOn() {
  if (debugger.started) ++debugger.on;
  Debug(desktop_).CoroutinesOn();
}

void main_vtuber::DebugOff() {
  if (debugger.started) ++debugger.off;
  Debug(desktop_).CoroutinesOff();
}

bool main_vtuber::Initialize() {
  runtime::RuntimeScope scope(Runtime());
  core::WARNING("main_vtuber Initialize");
  // The option wins over the debug module's switch, though the module is loaded and asked in both
  // cases, because value_or evaluates its argument first.
  const bool debugSwitch = options_.debugSwitch.value_or(Debug(desktop_).DebugSwitch());
  // The debugger starts at most once per page, also when Initialize runs again. This stands before
  // DebugOn so that the first bracket is already counted.
  if (desktop_ && debugSwitch && !debugger.started) {
    debugger.started = true;
    core::LOG("main_vtuber: the remote script debugger is started");
  }
  DebugOn();
  // Closes GuardedPass until the flag is set again, so no sticker pass runs while the services
  // below are being set up.
  isloaded = false;
  render::textureloader::Initialize();
  render::emptyimage::Initialize(Runtime());
  Runtime().Get<scenefx::SceneLoader>().Initialize();
  AddFrameCallbacks(kFrameCallbacks);
  running = false;
  clock.Initialize();
  core::LOG("initialize done");
  // Only the desktops load the built-in test scene, with an empty configuration table.
  if (desktop_) {
    SetRootPath(Runtime().Get<AvatarTestRoot>().Assemble(kDesktopScene));
    SetConfig(value::Value(value::Table::Make()));
  }
  MakePlaceholderCamera();
  Debug(desktop_).ProfilerStart();
  DebugOff();
  return true;
}

// Gives the capture device a texture before the host sends a frame: 16 by 16 pixels, all filled
// with 0. The stream keeps its three-channel format while the texture gets an RGBA8 copy of it.
// SetVideoTexture later replaces both members and the device resource.
void main_vtuber::MakePlaceholderCamera() {
  tamrixcore::PixelStreamPtr stream =
      tamrixcore::MakeConstStream(kPlaceholderSide, kPlaceholderSide, tamrixcore::PF_R8G8B8, 0);
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, stream->GetSize(), tamrixcore::ToRGBA8(*stream)));
  texture->SetKeepSource(true);
  texture->CreateResource();
  mCamTexEntity = texture;
  mCamTexStream = stream;
  PushCamera(texture);
}

void main_vtuber::PushCamera(const tamrixcore::TexturePtr& texture) {
  engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_CAPTURE, value::Value(texture));
}

bool main_vtuber::Exit() {
  runtime::RuntimeScope scope(Runtime());
  core::WARNING("main_vtuber Exit");
  // Removed first, so that no frame pass reaches the loader while its resources are being
  // released.
  RemoveFrameCallbacks(kFrameCallbacks);
  Runtime().Get<scenefx::SceneLoader>().ReleaseAllResource();
  // The page lets go of its scene and root node before the scene itself is deleted below.
  defScene = nullptr;
  rootNode = nullptr;
  auto& scenes = Runtime().Get<engine::SceneManagerExtension>();
  // The scene is looked up by the default scene's name and deleted by the id listed for it; if the
  // list holds no text id, nothing is deleted.
  const value::Value id = scenes.SceneType2SceneIDList()->get(render::DefaultSceneName());
  if (const std::string* text = id.asString()) scenes.DeleteSceneByID(*text);
  return true;
}

// The step is stored in def, which Update and AfterRender then reuse, so the passes of one frame
// see the same step.
void main_vtuber::SyncUpdate() {
  def = clock.Step();
  FrameBody();
}

void main_vtuber::Update() {
  FrameBody();
}

// Runs a pass only while a scene is loaded and no other pass is under way. The sticker update and
// the after-render pass share the one running flag, so while either is unfinished the other is
// skipped and not queued.
void main_vtuber::GuardedPass(const std::function<void()>& pass) {
  if (!isloaded || running) return;
  running = true;
  // Resets running on leaving the scope, so a pass that ends early does not shut out the later
  // ones.
  feature::FlagReset clear{running};
  pass();
}

void main_vtuber::FrameBody() {
  // SyncUpdate and Update open no scope of their own, so the whole frame relies on this one.
  runtime::RuntimeScope scope(Runtime());
  DebugOn();
  // Touches and rotation are handed out before the sticker update, so it sees this frame's input.
  // They stand outside the guard and therefore run without a loaded scene too.
  _DispatchVtuberTouchGesture();
  _DispatchScreenRotation();
  _DispatchTouchGesture();
  GuardedPass([this] { Runtime().Get<scenefx::SceneLoader>().UpdateSticker(def); });
  Debug(desktop_).ProfilerUpdate();
  DebugOff();
}

void main_vtuber::AfterRender() {
  runtime::RuntimeScope scope(Runtime());
  DebugOn();
  GuardedPass([this] { Runtime().Get<scenefx::SceneLoader>().AfterRenderSticker(def); });
  DebugOff();
}

bool main_vtuber::AttachRenderTarget(std::int64_t fbo, std::int64_t texture) {
  runtime::RuntimeScope scope(Runtime());
  core::LOG("platform android, fbo:" + std::to_string(fbo));
  // Comes before AttachOutput, which reads the rendertarget member.
  TakeHostTarget(Runtime().Get<tamrixcore::Engine>().GetFramework(), fbo, texture);
  AttachOutput();
  return true;
}

void main_vtuber::AttachOutput() {
  // With no target or no default scene yet this does nothing, and AttachRenderTarget still answers
  // true; the target stays held for a later call.
  if (!rendertarget || !defScene) return;
  if (const tamrixcore::CameraPtr camera = defScene->GetMainCamera())
    camera->AttachRenderTarget(rendertarget);
}

// Takes the host's camera frame as the page's camera texture. The members and the device resource
// change only after a texture is in hand, so each refusal leaves the former camera in place.
bool main_vtuber::SetVideoTexture(const value::Value& size, std::int64_t video, std::int64_t pixelFormat) {
  runtime::RuntimeScope scope(Runtime());
  tamrixcore::Framework& framework = Runtime().Get<tamrixcore::Engine>().GetFramework();
  tamrixcore::TexturePtr texture;
  maths::vector2 frame = framework.GetResolution();
  // Under OpenGL the host names its own texture, whose size has to come with the call. Otherwise
  // the framework's input texture is used with its own size, and the size and video arguments are
  // ignored.
  if (framework.IsUsingOpenGL()) {
    const std::optional<maths::vector2> given = SizeOf(size);
    if (!given) {
      core::ERROR(
          "main_vtuber SetVideoTexture needs the frame's size {width, height}; the camera texture stays");
      return false;
    }
    frame = *given;
    texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(
        std::make_shared<tamrixcore::TextureResourceMetadata>(frame, shell::HostGlName(video)));
    texture->CreateResource();
  } else {
    texture = framework.GetOrvelInputTex();
    if (texture) frame = texture->GetSize();
  }
  // Only the branch without OpenGL can arrive here empty-handed.
  if (!texture) {
    core::ERROR("main_vtuber SetVideoTexture: no camera texture to take; the camera texture stays");
    return false;
  }
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = frame;
  // The number comes from the host, so it is checked against the enum's first and last values
  // before the cast; one outside them falls back to PF_R8G8B8A8.
  stream->format = pixelFormat >= tamrixcore::PF_AUTO && pixelFormat <= tamrixcore::PF_RG11B10FLOAT
                       ? static_cast<tamrixcore::PixelFormat>(pixelFormat)
                       : tamrixcore::PF_R8G8B8A8;
  stream->pixels = texture->GetSourceStream();
  mCamTexEntity = texture;
  mCamTexStream = stream;
  PushCamera(texture);
  host::AI* ai = Runtime().Get<host::BridgeModule>().RequireAI();
  // The AI bridge may be absent or may not offer this operation, so both are checked before the
  // new stream is handed over.
  if (ai && ai->Offers(host::AIOperation::OnUpdateStream)) ai->OnUpdateStream(stream);
  // Reached only after a successful change; the refusals above return without a collection.
  Runtime().Get<feature::ScriptGarbage>().Collect();
  return true;
}

bool main_vtuber::ThreadExit() {
  Runtime().Get<feature::ScriptGarbage>().Collect();
  return true;
}

void main_vtuber::ScriptGC() {
  Runtime().Get<feature::ScriptGarbage>().Collect();
}

}  // namespace glimmora::pages::vtuber
