#include "editor/modeltool/install.h"

#include "editor/modeltool/model_tool.h"
#include "feature/page_entry.h"
#include "runtime/runtime.h"

namespace glimmora::editor::modeltool {

void Install(runtime::Runtime& runtime) {
  runtime.Get<feature::PageEntries>().Register<ModelTool>({kModelTool});
}

}  // namespace glimmora::editor::modeltool
