#pragma once
// The effect editor's own scripts in an editor-mode runtime (_SELVOREDITOR set): the command base
// and the command manager, the scene commands, the edit system and the file utility, as modules
// scripts `require`. A leaf of the composition: installing it into a
// runtime that is not in editor mode is refused with one line in the log, and nothing of it exists
// there.
#include "runtime/library.h"

namespace glimmora::editorscripts {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editorscripts
