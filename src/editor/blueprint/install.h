#pragma once
// The editor's blueprint tools in an editor-mode runtime (_SELVOREDITOR set): the node catalogue
// "bluemanager", which BlueSingle's GetBlueManager loads once through the loader installed here, the
// breakpoint controller BlueDebug and the blueprint utilities BlueUtilityEd (editor/blueprint/
// blue_debug.h, blue_utility_ed.h). A
// leaf of the composition: installing it into a runtime that is not in editor mode is refused with
// one line in the log, and nothing of it exists there (GetBlueManager answers nothing, nothing
// scans).
#include "blueprint/install.h"
#include "blueprint_nodes/install.h"
#include "core/install.h"
#include "editorscripts/install.h"
#include "engine/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::editor::blueprint {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
// The breakpoint controller and the blueprint utilities (services and script modules), the utilities'
// hook installed as the blueprint runtime's debugger. Part of Install.
void InstallBreakpoints(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "editor_blueprint",
    {&core::kLibrary, &script::kLibrary, &::glimmora::blueprint::kLibrary, &blueprint_nodes::kLibrary,
     &editorscripts::kLibrary, &engine::kLibrary},
    &Install};

}  // namespace glimmora::editor::blueprint
