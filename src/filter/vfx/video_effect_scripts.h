#pragma once

#include "runtime/runtime_fwd.h"
// The runtime's own video-effect scripts under "scrs:ombreavfx/": "displacemain", "dustmain",
// "interlacemain" and "shinemain". Each makes an object whose Initialize(layer, config), Update,
// Exit and SetShow(show) drive one C++ effect, as a package's effect script would be driven.
namespace glimmora::filter {

class BuiltinScripts;

void RegisterVideoEffectScripts(BuiltinScripts& scripts);

}  // namespace glimmora::filter
