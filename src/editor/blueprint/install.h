#pragma once
// The editor's blueprint tools. In every mode the blueprint dumper "bluedumper" (blue_dumper.h),
// which BlueSingle's GetDumper loads once through the loader installed here. In an editor-mode
// runtime (_SELVOREDITOR set) also the node catalogue "bluemanager", which GetBlueManager loads the
// same way, and the edit wrapper "bluewrap" (blue_wrap.h), whose commands the editor's scripts run.
// A leaf of the composition: outside editor mode the log says once that only the dumper is
// installed, and nothing else of it exists there (GetBlueManager answers nothing, nothing scans).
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
