#pragma once
// The post effects the runtime draws itself, registered with every GPU post-effect host under the
// script paths the camera entry loads (the post-effect library's effects of the same paths replace
// them where it is installed):
//
//   "comm:script/tamrixengine/posteffect/pdenoise"  one denoising pass.
#include <string_view>

namespace glimmora::gpu_engine {

class GpuPostEffectScriptHost;

inline constexpr std::string_view kDenoiseScript = "comm:script/tamrixengine/posteffect/pdenoise";
inline constexpr std::string_view kDenoiseMaterial = "comm:documents/material/pdenoise.material";

void RegisterBuiltinPostEffects(GpuPostEffectScriptHost& host);

}  // namespace glimmora::gpu_engine
