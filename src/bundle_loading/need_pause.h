#pragma once
#include "bundle_loading/loading_names.h"
// _NeedPause: the pause hook of the bundle readers. Outside the editor the readers call it once after
// every object they create, so that a load spans frames. The entry in charge (the camera entry and
// the other host entries) sets it when it is loaded; until one is set, every call takes the host's
// default, which pauses the suspendable context the load runs in (nothing happens outside one).
#include <functional>

namespace glimmora::bundle_loading {

using PauseHook = std::function<void()>;

// Sets the hook; an empty hook puts the host's default back.
void SetNeedPause(PauseHook hook);
// Calls the hook.
void _NeedPause();

}  // namespace glimmora::bundle_loading
