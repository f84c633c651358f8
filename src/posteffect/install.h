#pragma once
// Installs the post-effect library into a runtime: every library effect is registered in the
// runtime's post-effect catalogue under "comm:script/tamrixengine/posteffect/" followed by its name,
// where the GPU post-effect host finds it when a post-effect entity of that script path is created.
#include "core/install.h"
#include "platform/blingeffect/install.h"
#include "platform/gpu_engine/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"

namespace glimmora::posteffect {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "posteffect",
    {&gpu_engine::kLibrary, &tamrixcore::kLibrary, &blingeffect::kLibrary, &core::kLibrary},
    &Install};

}  // namespace glimmora::posteffect
