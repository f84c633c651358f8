#pragma once

#include "runtime/runtime_fwd.h"
// The older face-area beauty drivers as script modules, one driver per module and runtime:
// "beauty.beauty_blackcircles", "beauty.beauty_brighteyes", "beauty.beauty_nasolabial", each with
// Initialize(maincamera) -> bool (a camera object scripts are handed), Update(def),
// SetStrength(strength) and Release().
namespace glimmora::filter {

class ScriptObjects;

void RegisterBeautyDriverModules(runtime::Runtime& runtime, ScriptObjects& objects);

}  // namespace glimmora::filter
