#pragma once
// The animation state-machine commands in an editor-mode runtime (animation_commands.h), beside the
// editor's own scripts: a leaf of the composition; outside editor mode nothing of it exists.
#include "runtime/library.h"

namespace glimmora::editor::commands {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editor::commands
