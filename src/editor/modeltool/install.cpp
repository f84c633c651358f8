#include "editor/modeltool/install.h"

#include "editor/modeltool/model_tool.h"
#include "feature/page_entry.h"
#include "runtime/runtime.h"

namespace glimmora::editor::modeltool {

void Install(runtime::Runtime& runtime) {
  runtime.Get<feature::PageEntries>().Register(
      kModelTool, [](runtime::Runtime& rt) { return std::make_unique<ModelTool>(rt); });
}

}  // namespace glimmora::editor::modeltool
