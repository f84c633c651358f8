#pragma once
// Installs the post-effect library into a runtime: every library effect is registered in the
// runtime's post-effect catalogue under "comm:script/tamrixengine/posteffect/" followed by its name,
// where the GPU post-effect host finds it when a post-effect entity of that script path is created.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::posteffect {

void Install(runtime::Runtime& runtime);

}  // namespace glimmora::posteffect
