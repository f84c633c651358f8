#pragma once
// SmartEnhanceProxy (module "assets/script/smartEnhanceProxy"): the smart-enhance post effect
// ("comm:script/tamrixengine/posteffect/smart_enhance") on the page's main camera, switched on at once
// or with a gradual reveal: during a transition of shiftMs milliseconds the share of the picture that
// shows the enhanced image ("split_ratio") grows linearly in real time from 0 to 1. One object per
// runtime, never torn down: it keeps its post effect for the runtime's life, while the effect itself
// goes with the camera's scene.
//
//   Init(camera)           only when not initialised: a post effect on the camera, its resource made
//                          from the script path (its success is not checked: the proxy counts as
//                          initialised once the effect object exists), state DISABLE;
//   IsInit()               whether the post effect exists;
//   Enable(level, shiftMs) only initialised and in DISABLE: "model_level" := level, the effect on;
//                          shiftMs above 0: firstUpdated, shiftMs kept, TRANSITION, "split_ratio" 0;
//                          else ENABLE, "split_ratio" 1;
//   Disable()              initialised and not in DISABLE: the effect off, DISABLE (the ratio keeps
//                          its value until the next Enable sets it);
//   OnUpdated(deltaTs)     only in TRANSITION: the first update after Enable discards its step
//                          (timeOffset 0), later ones add deltaTs; while timeOffset x 1000 is below
//                          shiftMs "split_ratio" := timeOffset x 1000 / shiftMs, else 1 and ENABLE.
// Parameters are written as plain numbers. Before Init every operation but Init and IsInit does
// nothing. A page that starts again after its exit has the proxy Forget its effect first.
#include <memory>

#include "platform/tamrixcore/camera_component.h"
#include "render/nodes/post_effect.h"

namespace glimmora::pages::cutter {

inline constexpr const char* kSmartEnhanceProxyModule = "assets/script/smartEnhanceProxy";
inline constexpr const char* kSmartEnhanceScript = "comm:script/tamrixengine/posteffect/smart_enhance";

class SmartEnhanceProxy {
 public:
  enum State : int { DISABLE = 0, TRANSITION = 1, ENABLE = 2 };

  void Init(const tamrixcore::CameraPtr& camera);
  bool IsInit() const { return post != nullptr; }
  void Enable(double level, double shift);
  void Disable();
  void OnUpdated(double deltaTs);
  // Lets go of the post effect, which went with the old scene of a page that starts again: the next
  // Init makes a new one on the new main camera. State DISABLE.
  void Forget();

  std::shared_ptr<render::PostEffect> post;
  int state = DISABLE;
  bool firstUpdated = false;
  double shiftMs = 0.0;
  double timeOffset = 0.0;

 private:
  void SetRatio(double ratio);
};

}  // namespace glimmora::pages::cutter
