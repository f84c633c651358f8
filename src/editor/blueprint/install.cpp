#include "editor/blueprint/install.h"

#include "blueprint/core/blue_single.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "editor/blueprint/bluemanager_module.h"
#include "runtime/runtime.h"

namespace glimmora::editor::blueprint {

namespace bp = ::glimmora::blueprint;

void Install(runtime::Runtime& runtime) {
  if (!core::Flags().editor) {
    core::LOG(
        "editor: the editor's blueprint tools exist only in editor mode (_SELVOREDITOR); not installed");
    return;
  }
  runtime::Runtime* rt = &runtime;
  runtime.Get<bp::BlueSingle>().SetBlueManagerLoader([rt] { return LoadBlueManager(*rt); });
}

}  // namespace glimmora::editor::blueprint
