#pragma once
// The camera entry's library in a runtime: the record relay, the script collector, and the beauty
// drivers its entries switch frame by frame.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::camera {

// Installs the library into the runtime once, after the libraries it builds on (detection_sources,
// sticker, minigame, scenefx, blueprint, script, engine, render, host).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::camera
