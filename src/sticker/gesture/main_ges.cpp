/*
 * Runs the gesture prototype for a host: it sets up the camera, loads the tree and registers
 * agent_ for the engine's frame and touch callbacks. From then on Update counts frames and
 * advances the animation, while OnTouch moves the simulated point that the tree reads. Functions
 * registered by the host are kept in servicecallbacks and called by an index counted from 1. The
 * On and Off hooks bracket initialisation, updates and those calls.
 */
#include "sticker/gesture/main_ges.h"

#include <chrono>
#include <optional>
#include <string>

#include "core/global_flags.h"
#include "core/logging.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::sticker::gesture {
namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Ids outside 1 to 0xffffffff become 0 and are not cut to 32 bits, where 4294967301 would turn
// into 5, another valid id.
std::uint32_t HostId(std::int64_t id) {
  return id > 0 && id <= std::int64_t{0xffffffff} ? static_cast<std::uint32_t>(id) : 0u;
}

tamrixcore::Framework& FrameworkOf(runtime::Runtime& runtime) {
  return runtime.Get<tamrixcore::Engine>().GetFramework();
}

}  // namespace

main_ges::main_ges(runtime::Runtime& runtime, Clock clock)
    : runtime_(runtime), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

// The hook is optional and is tested before the call. A method that calls On is expected to call
// Off before it returns.
void main_ges::On() const {
  if (hooks_.coroutinesOn) hooks_.coroutinesOn();
}

void main_ges::Off() const {
  if (hooks_.coroutinesOff) hooks_.coroutinesOff();
}

void main_ges::MakeMainCamera() {
  maincamera = std::make_shared<render::CameraNode>();
  maincamera->CreateRealCameraProjection(0.1f, 10.0f);
  maincamera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  maincamera->SetClearColor({0.0f, 1.0f, 1.0f, 1.0f});
  maincamera->Recalculate();
}

// A 2D target over the host's frame buffer at the view's resolution, of swap tag ST_SWAP_D, whose
// colour attachment is the host's texture; the camera draws into it.
void main_ges::AttachHostTarget(std::int64_t fbo, std::int64_t texture) {
  core::LOG("platform android, fbo:" + std::to_string(fbo));
  const maths::vector2 size = FrameworkOf(runtime_).GetResolution();
  rendertarget = std::make_shared<tamrixcore::RenderTargetEntity>();
  // Both descriptions use the same size and are pushed before CreateResource; the colour
  // attachment is fetched after it.
  rendertarget->PushMetadata(std::make_shared<tamrixcore::RenderTargetResourceMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, size, HostId(fbo), tamrixcore::ST_SWAP_D));
  rendertarget->PushMetadata(std::make_shared<tamrixcore::TextureResourceMetadata>(size, HostId(texture)));
  rendertarget->CreateResource();
  rendertexture = rendertarget->GetAttachment(tamrixcore::TA_COLOR_0);
  maincamera->AttachRenderTarget(rendertarget);
}

bool main_ges::Initialize(std::int64_t fbo, std::int64_t texture, const value::Value& /*size*/,
                          const value::Value& /*video*/) {
  On();
  // Dropping earlier registrations makes indices start at 1 again, so an index handed out before
  // this call is no longer valid.
  servicecallbacks.clear();
  render::textureloader::Initialize();
  MakeMainCamera();
  if (core::Flags().On(core::Platform::Android)) AttachHostTarget(fbo, texture);
  maincamera->Activate();
  gestureanimation = GestureAnimation::Create(runtime_, clock_);
  // The result is not used: initialisation goes on and returns true even when the tree could not
  // be loaded.
  gestureanimation->Load(kGestureTree);
  auto& framework = FrameworkOf(runtime_);
  framework.AddSynchronizeUpdateCallback(agent_, "Update");
  framework.AddTouchCallback(agent_, "OnTouch");
  // The rate timer starts after the loading above, so that time does not lower the first logged
  // rate.
  begintime = clock_();
  cumtime = 0;
  fps = 0;
  core::LOG("initialize done");
  Off();
  return true;
}

void main_ges::CountFrame() {
  const double now = clock_();
  // cumtime and fps cover the same frames and are reset together. fps is a count and becomes a
  // rate only in the log line: 45 frames in 1.5 seconds log 30.
  cumtime += now - begintime;
  begintime = now;
  ++fps;
  if (cumtime <= kRateLogSeconds) return;
  core::LOG("FPS " + value::ToText(value::Num(static_cast<double>(fps) / cumtime)));
  cumtime = 0;
  fps = 0;
}

void main_ges::Update() {
  On();
  CountFrame();
  // Before Initialize there is no animation; the frame is still counted.
  if (gestureanimation) gestureanimation->Update();
  Off();
}

void main_ges::OnTouch(const tamrixcore::TouchInfo& touchinfo) {
  // A touch that lacks this point changes nothing, so the last simulated point, and any gesture it
  // stands for, persists.
  const std::optional<maths::vector2> point = touchinfo.GetTouchPoint(1);
  if (point && gestureanimation) gestureanimation->SetSimulateActionPoint(*point);
}

void main_ges::SetFaces(const value::Value& /*inputs*/) {}

main_ges::Registration main_ges::RegisterCallback(value::FunctionPtr func) {
  servicecallbacks.push_back(std::move(func));
  // The size after the push is the new index, so the first function gets 1. A null function takes
  // an index too and is refused when called.
  return {agent_, static_cast<std::int64_t>(servicecallbacks.size())};
}

value::Values main_ges::CallbackFunction(std::int64_t index, const value::Values& args) {
  // The range is tested before the element is read. With three functions, indices 1 to 3 read
  // elements 0 to 2, while 0 and 4 are logged and give an empty result.
  if (index < 1 || index > static_cast<std::int64_t>(servicecallbacks.size()) ||
      !servicecallbacks[index - 1]) {
    corelib::LogError("main_ges: no callback is registered under index " + std::to_string(index));
    return {};
  }
  On();
  value::Values result = value::Call(value::Value(servicecallbacks[index - 1]), args);
  Off();
  return result;
}

void main_ges::Abort() {
  // Frame updates are removed before the host is asked to end the application.
  FrameworkOf(runtime_).RemoveSynchronizeUpdateCallback(agent_, "Update");
  if (hooks_.abortApplication) hooks_.abortApplication();
}

}  // namespace glimmora::sticker::gesture
