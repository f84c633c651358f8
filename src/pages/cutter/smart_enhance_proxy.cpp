/*
 * Runs a post effect through three states and writes its "split_ratio", so that the effect shows
 * at once or is revealed step by step by the page's updates.
 */
#include "pages/cutter/smart_enhance_proxy.h"

#include <string>
#include <utility>

#include "core/logging.h"
#include "core/script_paths.h"
#include "value/value.h"

namespace glimmora::pages::cutter {

void SmartEnhanceProxy::Init(const tamrixcore::CameraPtr& camera) {
  if (IsInit() || !camera) return;
  tamrixcore::PostEffectPtr effect = camera->CreatePostEffect();
  if (!effect) {
    core::ERROR("SmartEnhanceProxy: the camera takes no more post effects");
    return;
  }
  post = std::make_shared<render::PostEffect>(std::move(effect));
  post->CreateResource(core::ScriptPath(kSmartEnhanceScript));
  state = DISABLE;
}

// Uses post unchecked, so callers must have passed the IsInit test first.
void SmartEnhanceProxy::SetRatio(double ratio) {
  post->SetScriptParameter("split_ratio", value::Num(ratio));
}

void SmartEnhanceProxy::Enable(double level, double shift) {
  if (!IsInit() || state != DISABLE) return;
  post->SetScriptParameter("model_level", value::Num(level));
  post->Enable();
  if (shift > 0) {
    firstUpdated = true;
    shiftMs = shift;
    state = TRANSITION;
    SetRatio(0.0);
  } else {
    state = ENABLE;
    SetRatio(1.0);
  }
}

void SmartEnhanceProxy::Disable() {
  if (!IsInit() || state == DISABLE) return;
  post->Disable();
  state = DISABLE;
}

void SmartEnhanceProxy::OnUpdated(double deltaTs) {
  if (!IsInit() || state != TRANSITION) return;
  if (firstUpdated) {
    firstUpdated = false;
    timeOffset = 0.0;
  } else {
    timeOffset += deltaTs;
  }
  // With shiftMs 500 and three updates of 0.25 seconds, timeOffset is 0, 0.25 and 0.5: the ratio
  // goes 0, 0.5, then 1 with ENABLE, after which updates do nothing.
  if (timeOffset * 1000.0 < shiftMs) {
    SetRatio(timeOffset * 1000.0 / shiftMs);
  } else {
    SetRatio(1.0);
    state = ENABLE;
  }
}

void SmartEnhanceProxy::Forget() {
  // Clearing the pointer makes IsInit false, which is what lets Init past its guard again.
  post = nullptr;
  state = DISABLE;
  firstUpdated = false;
}

}  // namespace glimmora::pages::cutter
