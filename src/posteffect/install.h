#pragma once
// Installs the post-effect library into a runtime: every library effect is registered in the
// runtime's post-effect catalogue under "comm:script/tamrixengine/posteffect/" followed by its name,
// where the GPU post-effect host finds it when a post-effect entity of that script path is created.
#include "runtime/library.h"

namespace glimmora::posteffect {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::posteffect
