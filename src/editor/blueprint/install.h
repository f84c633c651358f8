#pragma once
// The editor's blueprint tools. In every mode the blueprint dumper "bluedumper" (blue_dumper.h),
// which BlueSingle's GetDumper loads once through the loader installed here. In an editor-mode
// runtime (_SELVOREDITOR set) also the node catalogue "bluemanager", which GetBlueManager loads the
// same way, and the edit wrapper "bluewrap" (blue_wrap.h), whose commands the editor's scripts run.
// In editor mode also the breakpoint controller BlueDebug and the blueprint utilities BlueUtilityEd
// (blue_debug.h, blue_utility_ed.h). A leaf of the composition: outside editor mode the log says once that
// only the dumper is installed, and nothing else of it exists there (GetBlueManager answers nothing, nothing
// scans).
#include "runtime/library.h"

namespace glimmora::editor::blueprint {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
// The breakpoint controller and the blueprint utilities (services and script modules), the utilities'
// hook installed as the blueprint runtime's debugger. Part of Install.
void InstallBreakpoints(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editor::blueprint
