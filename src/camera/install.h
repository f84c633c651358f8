#pragma once
// The camera entry's library in a runtime: the record relay, the adapters that put the sticker system
// and the mini-game host into their slots, and the package scripts' collector.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::camera {

// Installs the library into the runtime once, after the libraries it builds on (detection_sources,
// sticker, minigame, scenefx, blueprint, script, engine, render, host, feature).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::camera
