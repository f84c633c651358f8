#pragma once
// Installs the engine's GPU bridge into a runtime: the post-effect catalogue (PostEffectCatalogue),
// which the post-effect library fills and every GPU post-effect host of the runtime reads. The GPU
// render device itself is the host's choice (GpuRenderDevice::Install), made with a device or not.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::gpu_engine {

void Install(runtime::Runtime& runtime);

}  // namespace glimmora::gpu_engine
