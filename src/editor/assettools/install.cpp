/*
 * Adds the two asset tool behaviours to a runtime, provided the editor flag is already set when
 * the install step runs; otherwise the step leaves the runtime unchanged.
 */
#include "editor/assettools/install.h"

#include "core/global_flags.h"
#include "core/install.h"
#include "editor/assettools/copy_vtuber_behavior.h"
#include "editor/assettools/import_mat_param.h"
#include "editorscripts/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::editor::assettools {

// A constexpr object would have internal linkage by itself; the extern declaration in the header
// makes it visible to other sources.
constexpr runtime::Library kLibrary{
    "editor_assettools",
    {&editorscripts::kLibrary, &script::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &core::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The editor's scripts say once that they are absent outside editor mode.
  if (!core::Flags().editor) return;
  RegisterImportMatParam(runtime);
  RegisterCopyVtuberBehavior(runtime);
}

}  // namespace glimmora::editor::assettools
