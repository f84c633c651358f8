#pragma once
// The effect editor's edit system in a runtime (what the runtime asks of it).
#include "runtime/library.h"

namespace glimmora::editor {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editor
