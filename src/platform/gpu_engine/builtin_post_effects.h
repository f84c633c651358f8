#pragma once
// The post effects the runtime draws itself, registered with every GPU post-effect host under the
// script paths the camera entry loads (the post-effect library's effects of the same paths replace
// them where it is installed):
//
//   "comm:script/tamrixengine/posteffect/pdenoise"  one denoising pass.
//   "comm:script/tamrixengine/posteffect/comic"  the comic picture (queue 320): each channel
//       posterised to four levels, black ink where the luminance's Sobel gradient is longer than 0.5,
//       one pass through "comm:documents/material/comic.material".
#include <string_view>

namespace glimmora::gpu_engine {

class GpuPostEffectScriptHost;

inline constexpr std::string_view kDenoiseScript = "comm:script/tamrixengine/posteffect/pdenoise";
inline constexpr std::string_view kDenoiseMaterial = "comm:documents/material/pdenoise.material";

inline constexpr std::string_view kComicScript = "comm:script/tamrixengine/posteffect/comic";
inline constexpr std::string_view kComicMaterial = "comm:documents/material/comic.material";

void RegisterBuiltinPostEffects(GpuPostEffectScriptHost& host);

}  // namespace glimmora::gpu_engine
