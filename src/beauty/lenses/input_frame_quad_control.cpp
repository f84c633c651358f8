/*
 * Sets or erases RP_SHOW on the node's render at every update according to the current platform,
 * and keeps no state between updates.
 */
#include "beauty/lenses/input_frame_quad_control.h"

#include "beauty/lenses/lens_members.h"
#include "beauty/lenses/lens_platform.h"
#include "core/behavior/behavior_loader.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::beauty {

namespace {

value::ClassPtr MakeInputFrameQuadControlRecord(value::ClassTable& classes) {
  return core::DefineBehavior<InputFrameQuadControl>(classes, "InputFrameQuadControl");
}

}  // namespace

void DescribeInputFrameQuadControlClass(value::ClassTable& classes) {
  classes.DescribeScriptClass<InputFrameQuadControl>(&MakeInputFrameQuadControlRecord);
}

void RegisterInputFrameQuadControlFile(value::ClassTable& classes) {
  DescribeInputFrameQuadControlClass(classes);
  core::RegisterBehaviorClassFile<InputFrameQuadControl>(kInputFrameQuadControlPath, classes);
}

void InputFrameQuadControl::_OnUpdate(double /*def*/) {
  const tamrixcore::RenderPtr render = lens_members::RenderOf(*this);
  if (!render) return;
  // The platform is asked and the property written each time, so a change made elsewhere to
  // RP_SHOW lasts until the next update at most.
  switch (CurrentLensPlatform()) {
    case LensPlatform::Editor:
    case LensPlatform::Desktop:
      render->SetRenderProperty(tamrixcore::RP_SHOW);
      break;
    case LensPlatform::Phone:
      render->EraseRenderProperty(tamrixcore::RP_SHOW);
      break;
    // With no known platform nothing is written, and the visibility set by the scene or a script
    // stands.
    case LensPlatform::Unknown:
      break;
  }
}

}  // namespace glimmora::beauty
