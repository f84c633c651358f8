#pragma once
// The blueprint runtime in a runtime: its type registry, singletons, markers, node classes and editor
// state, and its bundle readers on the loader (the blueprint modules themselves are set up lazily, at
// the first blueprint record a load reads).
namespace glimmora::runtime {
class Runtime;
}

namespace glimmora::blueprint {

// Installs the library into the runtime once, after the libraries it builds on (engine,
// blueprint_events, vision).
void Install(runtime::Runtime& runtime);

}  // namespace glimmora::blueprint
