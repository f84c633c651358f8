#include "beauty/lenses/input_frame_quad_control.h"

#include "beauty/lenses/lens_members.h"
#include "beauty/lenses/lens_platform.h"
#include "core/behavior/behavior_loader.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {

const value::ClassPtr& InputFrameQuadControl::Class() {
  static const char key = 0;
  return runtime::Current().Local<value::ClassPtr>(
      &key, [] { return core::DefineBehavior<InputFrameQuadControl>("InputFrameQuadControl"); });
}

void RegisterInputFrameQuadControlFile() {
  core::RegisterBehaviorFile(kInputFrameQuadControlPath, [] {
    return value::Value(std::static_pointer_cast<value::Table>(InputFrameQuadControl::Class()));
  });
}

void InputFrameQuadControl::_OnUpdate(double /*def*/) {
  const tamrixcore::RenderPtr render = lens_members::RenderOf(*this);
  if (!render) return;
  switch (CurrentLensPlatform()) {
    case LensPlatform::Editor:
    case LensPlatform::Desktop:
      render->SetRenderProperty(tamrixcore::RP_SHOW);
      break;
    case LensPlatform::Phone:
      render->EraseRenderProperty(tamrixcore::RP_SHOW);
      break;
    case LensPlatform::Unknown:
      break;
  }
}

}  // namespace glimmora::beauty
