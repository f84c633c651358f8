#pragma once
// The editor's blueprint tools in an editor-mode runtime (_SELVOREDITOR set): the node catalogue
// "bluemanager", which BlueSingle's GetBlueManager loads once through the loader installed here. A
// leaf of the composition: installing it into a runtime that is not in editor mode is refused with
// one line in the log, and nothing of it exists there (GetBlueManager answers nothing, nothing
// scans).
#include "blueprint/install.h"
#include "blueprint_nodes/install.h"
#include "core/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::editor::blueprint {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "editor_blueprint",
    {&core::kLibrary, &script::kLibrary, &::glimmora::blueprint::kLibrary, &blueprint_nodes::kLibrary},
    &Install};

}  // namespace glimmora::editor::blueprint
