#pragma once
// The composition root's graph: the leaves of the library graph, and through them every library.
// A host composes its runtime through composition::Install (composition.h), which applies its choices
// as the graph installs; installing kLibrary alone installs the same libraries without them.
#include "runtime/library.h"

namespace glimmora::composition {

extern const runtime::Library kLibrary;

}  // namespace glimmora::composition
