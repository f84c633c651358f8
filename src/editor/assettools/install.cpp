#include "editor/assettools/install.h"

#include "core/global_flags.h"
#include "editor/assettools/copy_vtuber_behavior.h"
#include "editor/assettools/import_mat_param.h"
#include "runtime/runtime.h"

namespace glimmora::editor::assettools {

void Install(runtime::Runtime& runtime) {
  // The editor's scripts say once that they are absent outside editor mode.
  if (!core::Flags().editor) return;
  RegisterImportMatParam(runtime);
  RegisterCopyVtuberBehavior(runtime);
}

}  // namespace glimmora::editor::assettools
