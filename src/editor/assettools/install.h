#pragma once
// The editor's asset tools in an editor-mode runtime: the behaviours ImportMatParam
// (import_mat_param.h, "scrs:behavior/ImportMatParam/ImportMatParam") and CopyVtuberBehavior
// (copy_vtuber_behavior.h, "scrs:behavior/copy_vtuber"), which use the editor's scripts. A leaf of
// the composition; outside editor mode nothing of it exists.
#include "runtime/library.h"

namespace glimmora::editor::assettools {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
void Install(runtime::Runtime& runtime);
extern const runtime::Library kLibrary;

}  // namespace glimmora::editor::assettools
