#pragma once
// Installs the engine's GPU bridge into a runtime: the post-effect catalogue (PostEffectCatalogue),
// which the post-effect library fills and every GPU post-effect host of the runtime reads. The GPU
// render device itself is the host's choice (GpuRenderDevice::Install), made with a device or not.
#include "runtime/library.h"

namespace glimmora::gpu_engine {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::gpu_engine
