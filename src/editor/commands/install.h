#pragma once
// The animation state-machine commands in an editor-mode runtime (animation_commands.h), beside the
// editor's own scripts: a leaf of the composition; outside editor mode nothing of it exists.
#include "core/install.h"
#include "editorscripts/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::editor::commands {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "editor_commands",
    {&editorscripts::kLibrary, &script::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &core::kLibrary},
    &Install};

}  // namespace glimmora::editor::commands
