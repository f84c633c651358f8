/*
 * Turns the host's calls into work for the gift manager. The constructor binds the operations to
 * methods and small lambdas, which enter the runtime's scope before they touch the manager.
 * Initialize comes before SetOutputTarget, because it clears the remembered target; frame steps
 * then pass the clock's time and the input on to the gifts. Exit takes back the callbacks and the
 * Windows shell and releases the gifts.
 */
#include "pages/gift/main_gift.h"

#include <memory>

#include "core/global_flags.h"
#include "core/logging.h"
#include "engine/scene/scene_manager_extension.h"
#include "pages/gift/gift_manager.h"
#include "pages/gift/gift_operations.h"
#include "pages/shell/debug_bracket.h"
#include "pages/shell/frame_callbacks.h"
#include "pages/shell/host_target.h"
#include "pages/shell/input_dispatch.h"
#include "platform/corelib/timer_system.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/touch_info.h"
#include "runtime/runtime.h"

namespace glimmora::pages::gift {
namespace {

using Kind = tamrixcore::Framework::CallbackKind;
constexpr shell::FrameCallback kFrameCallbacks[] = {{Kind::SyncUpdate, shell::kSyncUpdate},
                                                    {Kind::Touch, shell::kOnTouch}};

shell::PageSetup GiftSetup() {
  shell::PageSetup setup;
  setup.execOperation = false;
  return setup;
}

// "[main_gift::" + what + "]".
std::string Tagged(const std::string& what) {
  return std::string("[") + main_gift::kTag + "::" + what + "]";
}

}  // namespace

// The manager is held by reference, so it must already be in the runtime when the page is made.
// The platform flag is read once here, which keeps Initialize, AddGift and Exit in agreement about
// the shell even if the flag changes later.
main_gift::main_gift(runtime::Runtime& runtime)
    : Page(runtime, kMainGiftShort, GiftSetup()),
      clock(runtime.Get<corelib::ITimerSystem>(), shell::ClockPolicy::Gift),
      manager_(runtime.Get<GiftManager>()) {
  runtime::RuntimeScope scope(runtime);
  windows_ = core::Flags().On(core::Platform::Windows);
  if (EditorMode()) SetAgent(value::Value(Object()));
  BindLifecycle();
  BindGiftOperations();
}

main_gift::~main_gift() = default;

void main_gift::BindLifecycle() {
  using Op = feature::GiftMainEntry;
  Bind(Op::Initialize, [this] { return Initialize(); });
  Bind(Op::Exit, [this] { return Exit(); });
  // Both names run a whole step of their own: clock, input dispatch and manager update.
  Bind(Op::SyncUpdate, [this] { FrameStep(); });
  Bind(Op::Update, [this] { FrameStep(); });
  Bind(Op::OnTouch, [this](const value::Value& touch) { OnTouch(touch); });
  Bind(Op::OnResizeView, [](std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
    core::LOG(Tagged("OnResizeView") + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(w) +
              " " + std::to_string(h));
  });
  Bind(Op::OnRecordStart, [] { return true; });
}

void main_gift::BindGiftOperations() {
  using Op = feature::GiftMainEntry;
  Bind(Op::SetOutputTarget,
       [this](std::int64_t fbo, std::int64_t texture) { return SetOutputTarget(fbo, texture); });
  // A missing path never reaches the manager: it is logged and answered with -1.
  Bind(Op::AddGift, [this](const std::optional<std::string>& path) {
    if (!path) {
      core::ERROR("scene file do not exist!!!");
      return std::int64_t{-1};
    }
    return AddGift(*path);
  });
  // A missing handle becomes -1 and still goes through RemoveGift, so the remembered target is
  // dropped in that case too.
  Bind(Op::RemoveGift,
       [this](std::optional<std::int64_t> handle) { return RemoveGift(handle.value_or(-1)); });
  Bind(Op::ReleaseAllGift, [this] { return ReleaseAllGift(); });
  // A missing name or text is passed on as an empty one, so the manager cannot tell the two apart.
  Bind(Op::SetAttribute,
       [this](const std::optional<std::string>& name, const std::optional<std::string>& text) {
         runtime::RuntimeScope scope(Runtime());
         return Manager().SetAttribute(name.value_or(""), text.value_or(""));
       });
  Bind(Op::PlayGift, [this] { return PlayGift(); });
  Bind(Op::PreviewGift, [this] { return PreviewGift(); });
  Bind(Op::ZoomGift, [this](std::optional<double> zoom) {
    runtime::RuntimeScope scope(Runtime());
    Manager().ZoomGift(zoom.value_or(1.0));
    return true;
  });
  // Each angle falls back by itself: a call with only x = 30 rotates to (30, 0).
  Bind(Op::RotateGift, [this](std::optional<double> x, std::optional<double> y) {
    runtime::RuntimeScope scope(Runtime());
    Manager().RotateGift(x.value_or(0.0), y.value_or(0.0));
    return true;
  });
  Bind(Op::ResetGift, [this] {
    runtime::RuntimeScope scope(Runtime());
    Manager().ResetGift();
    return true;
  });
  Bind(Op::CaptureGift, [this] {
    runtime::RuntimeScope scope(Runtime());
    Manager().StartCapture();
    return true;
  });
}

bool main_gift::Initialize() {
  runtime::RuntimeScope scope(Runtime());
  core::LOG(Tagged("initialize"));
  Manager().Initialize();
  if (windows_) shell_ = BuildWindowsShell(Runtime());
  AddFrameCallbacks(kFrameCallbacks);
  clock.cumtime = 0;
  clock.fps = 0;
  // A target handed over earlier is forgotten here, so the host gives its target after this call.
  rendertarget = nullptr;
  core::LOG(Tagged("initialize") + " done");
  return true;
}

bool main_gift::Exit() {
  runtime::RuntimeScope scope(Runtime());
  RemoveFrameCallbacks(kFrameCallbacks);
  // The scene is absent when the shell could not be built or an earlier Exit has deleted it.
  // Resetting shell_ also lets go of its target, depth and colour attachment.
  if (windows_ && shell_.scene) {
    Runtime().Get<engine::SceneManagerExtension>().DeleteSceneByID(shell_.scene->GetStaticID());
    shell_ = WindowsShell{};
  }
  ReleaseAllGift();
  return true;
}

// The hooks object is declared after the scope and so is destroyed first: the closing debug hook
// still runs inside the runtime's scope. Rotation and gestures are pushed before the manager's
// update, so scripts run by that update find this frame's input. After a stall of 0.35 s, def is
// 0.2.
void main_gift::FrameStep() {
  runtime::RuntimeScope scope(Runtime());
  shell::DebugBracket hooks;
  def = clock.Step();
  shell::PushScreenRotation(Runtime(), names_);
  shell::PushGestures(Runtime(), names_);
  Manager().Update(def);
}

void main_gift::OnTouch(const value::Value& touchinfo) {
  // A value that holds no touch record is logged and dropped before any dispatch.
  const auto info = touchinfo.asHandleOf<tamrixcore::TouchInfo>();
  if (!info) {
    core::ERROR("main_gift OnTouch needs a touch record");
    return;
  }
  runtime::RuntimeScope scope(Runtime());
  shell::PushTouches(Runtime(), *info);
}

bool main_gift::SetOutputTarget(std::int64_t fbo, std::int64_t texture) {
  runtime::RuntimeScope scope(Runtime());
  core::WARNING("main:SetOutputTarget");
  tamrixcore::Framework& framework = Runtime().Get<tamrixcore::Engine>().GetFramework();
  if (framework.IsUsingOpenGL()) {
    const maths::vector2 size = framework.GetResolution();
    auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
    target->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    target->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
        tamrixcore::RT_RENDER_TARGET_2D, size, shell::HostGlName(fbo)));
    target->PushMetadata(
        std::make_shared<tamrixcore::TextureResourceMetadata>(size, shell::HostGlName(texture)));
    // The metadata describes what is to be made, so it is all pushed before this call; the colour
    // attachment is fetched after it, and before the move below leaves target empty.
    target->CreateResource();
    outputtexture = target->GetAttachment(tamrixcore::TA_COLOR_0);
    // Outside OpenGL a live target is kept over repeated calls. RemoveGift and ReleaseAllGift
    // clear it, so the first call after them asks the framework again.
    rendertarget = std::move(target);
  } else if (!rendertarget || rendertarget->isReleased()) {
    rendertarget = framework.GetGiftRT();
  }
  Manager().SetOutputTarget(Remembered());
  return true;
}

// An empty pointer becomes an empty value, not a handle that holds null.
value::Value main_gift::Remembered() const {
  return rendertarget ? value::Value(rendertarget) : value::Value();
}

std::int64_t main_gift::AddGift(const std::string& path) {
  runtime::RuntimeScope scope(Runtime());
  const std::int64_t handle = Manager().AddGift(path);
  if (windows_) Manager().SetOutputTarget(Remembered());
  return handle;
}

bool main_gift::RemoveGift(std::int64_t handle) {
  runtime::RuntimeScope scope(Runtime());
  Manager().ReleaseGift(handle);
  rendertarget = nullptr;
  return true;
}

bool main_gift::ReleaseAllGift() {
  runtime::RuntimeScope scope(Runtime());
  Manager().ReleaseAllGift();
  rendertarget = nullptr;
  return true;
}

bool main_gift::PlayGift() {
  runtime::RuntimeScope scope(Runtime());
  // Without the restart, time spent idle before the gift starts would count as its first step:
  // after 3 s of waiting, that step would be 0.2 instead of 0.
  clock.Restart();
  return Manager().PlayGift();
}

bool main_gift::PreviewGift() {
  runtime::RuntimeScope scope(Runtime());
  clock.Restart();
  return Manager().PreviewGift();
}

}  // namespace glimmora::pages::gift
