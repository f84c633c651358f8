#pragma once
// The editor's asset tools in an editor-mode runtime: the behaviours ImportMatParam
// (import_mat_param.h, "scrs:behavior/ImportMatParam/ImportMatParam") and CopyVtuberBehavior
// (copy_vtuber_behavior.h, "scrs:behavior/copy_vtuber"), which use the editor's scripts. A leaf of
// the composition; outside editor mode nothing of it exists.
#include "core/install.h"
#include "editorscripts/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/library.h"
#include "script/install.h"

namespace glimmora::editor::assettools {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
inline constexpr runtime::Library kLibrary{
    "editor_assettools",
    {&editorscripts::kLibrary, &script::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &core::kLibrary},
    &Install};

}  // namespace glimmora::editor::assettools
