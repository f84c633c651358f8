#pragma once
// The effect behaviours in a runtime: the classes that editor-made scenes attach to their nodes,
// each registered by name for the bundle reader and behind its behaviour file for LoadBehavior.
// The composition root installs the library; nothing below it links it.
#include "runtime/library.h"

namespace glimmora::behaviors {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::behaviors
