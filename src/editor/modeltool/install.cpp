/*
 * Makes the model tool loadable by registering it with the page entries under kModelTool.
 */
#include "editor/modeltool/install.h"

#include "avatar/cartoon/install.h"
#include "avatar/emoji/install.h"
#include "core/install.h"
#include "editor/modeltool/model_tool.h"
#include "feature/install.h"
#include "feature/page_entry.h"
#include "platform/tamrixcore/install.h"
#include "render/install.h"
#include "runtime/runtime.h"

namespace glimmora::editor::modeltool {

// The header's extern declaration gives this constant external linkage; without it, constexpr
// would keep it private to this source.
constexpr runtime::Library kLibrary{
    "editor_modeltool",
    {&feature::kLibrary, &render::kLibrary, &core::kLibrary, &avatar::emoji::kLibrary,
     &avatar::cartoon::kLibrary, &tamrixcore::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Get<feature::PageEntries>().Register<ModelTool>({kModelTool});
}

}  // namespace glimmora::editor::modeltool
