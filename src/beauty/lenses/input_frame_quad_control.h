#pragma once
// InputFrameQuadControl: switches the render of its node, the quad that draws the input frame in lens
// scenes, by platform at every update: shown in the editor and on desktops (Windows, macOS), hidden on
// phones (Android, iOS), left as it is where no platform is known. A behaviour (base OrvelBehavior)
// without members; a node without a render component is left alone.
#include "core/behavior/described_behavior.h"
#include "core/behavior/native_start_behavior.h"

namespace glimmora::beauty {

inline constexpr const char* kInputFrameQuadControlPath =
    "comm:script/behavior/cosmetic_contact_lenses/input_frame_quad_control.lua";

// Registered as "InputFrameQuadControl" (base OrvelBehavior); one per runtime.
class InputFrameQuadControl
    : public core::DescribedBehavior<InputFrameQuadControl, core::NativeStartBehavior> {
 protected:
  void _OnUpdate(double def) override;
};

// Describes the script class of InputFrameQuadControl in the runtime's class table (when its library
// installs).
void DescribeInputFrameQuadControlClass(value::ClassTable& classes);

void RegisterInputFrameQuadControlFile(value::ClassTable& classes);

}  // namespace glimmora::beauty
