#pragma once
// main_ges: the entry a host loads by name to run the gesture prototype on its own, without the
// camera-effects entry. Initialize makes the main camera (on Android over the host's frame buffer),
// a GestureAnimation playing "docs:bodyeffect/testbehavior.json", and registers Update and OnTouch
// with the engine framework under `_Agent`. The first touch point becomes the simulated gesture
// point; the frame rate is logged each time more than five seconds have been summed. It makes no
// render queue, runs no detection and starts no sticker system.
//
// Host order: SetAgent, Initialize once, then Update per frame and OnTouch per touch; Abort ends.
// RegisterCallback and CallbackFunction keep the service callbacks (1-based, never emptied).
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/touch_info.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "sticker/gesture/gesture_animation.h"
#include "value/function.h"
#include "value/value.h"

namespace glimmora::sticker::gesture {

inline constexpr const char* kGestureTree = "docs:bodyeffect/testbehavior.json";
inline constexpr double kRateLogSeconds = 5;
inline constexpr std::string_view kAndroidFlag = "_PLATFORM_ANDROID";

class main_ges {
 public:
  using Clock = GestureAnimation::Clock;
  struct Hooks {
    std::function<void()> coroutinesOn, coroutinesOff;
    std::function<void()> abortApplication;  // the core library's application Abort
  };
  struct Registration {
    value::Value agent;
    std::int64_t index = 0;
  };

  // The platform is the host's flag "_PLATFORM_ANDROID" in the runtime's global flags, read by
  // Initialize: set, the camera draws into the host's frame buffer; else where the engine draws.
  explicit main_ges(runtime::Runtime& runtime, Clock clock = {});

  // `_Agent`: the handle under which the engine addresses the entry.
  void SetAgent(value::Value agent) { agent_ = std::move(agent); }
  const value::Value& Agent() const { return agent_; }
  void SetHooks(Hooks hooks) { hooks_ = std::move(hooks); }

  // True, also when the tree file is missing (the animation has then logged why).
  bool Initialize(std::int64_t fbo, std::int64_t texture, const value::Value& size = {},
                  const value::Value& video = {});
  void Update();
  void OnTouch(const tamrixcore::TouchInfo& touchinfo);
  // The prototype reads no faces: the inputs are accepted and left alone.
  void SetFaces(const value::Value& inputs);
  Registration RegisterCallback(value::FunctionPtr func);
  // The result of the function under `index`; nothing (logged) for an index never given.
  value::Values CallbackFunction(std::int64_t index, const value::Values& args);
  void Abort();

  std::shared_ptr<render::CameraNode> maincamera;
  tamrixcore::RenderTargetPtr rendertarget;
  tamrixcore::TexturePtr rendertexture;
  std::shared_ptr<GestureAnimation> gestureanimation;
  std::vector<value::FunctionPtr> servicecallbacks;
  double begintime = 0;
  double cumtime = 0;
  std::int64_t fps = 0;

 private:
  void MakeMainCamera();
  void AttachHostTarget(std::int64_t fbo, std::int64_t texture);
  void CountFrame();
  void On() const;
  void Off() const;

  runtime::Runtime& runtime_;
  Clock clock_;
  value::Value agent_;
  Hooks hooks_;
};

}  // namespace glimmora::sticker::gesture
