#pragma once
// The effect behaviours in a runtime: the classes that editor-made scenes attach to their nodes,
// each registered by name for the bundle reader and behind its behaviour file for LoadBehavior.
// The composition root installs the library; nothing below it links it.
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::behaviors {

// Installs the library into the runtime once, after the libraries it builds on (core, engine,
// bundle_loading, vision, editor).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::behaviors
