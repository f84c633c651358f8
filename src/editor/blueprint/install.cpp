#include "editor/blueprint/install.h"

#include "blueprint/core/blue_single.h"
#include "core/global_flags.h"
#include "core/logging.h"
#include "editor/blueprint/blue_demo.h"
#include "editor/blueprint/blue_dumper.h"
#include "editor/blueprint/blue_wrap.h"
#include "editor/blueprint/bluemanager_module.h"
#include "runtime/runtime.h"

namespace glimmora::editor::blueprint {

namespace bp = ::glimmora::blueprint;

void Install(runtime::Runtime& runtime) {
  runtime::Runtime* rt = &runtime;
  // The dumper serves every mode.
  runtime.Get<bp::BlueSingle>().SetDumperLoader([rt] { return MakeBlueDumperModule(*rt); });
  if (!core::Flags().editor) {
    core::LOG(
        "editor: the editor's blueprint tools exist only in editor mode (_SELVOREDITOR); only the blueprint "
        "dumper is installed");
    return;
  }
  runtime.Get<bp::BlueSingle>().SetBlueManagerLoader([rt] { return LoadBlueManager(*rt); });
  DescribeBlueWrapClass(runtime);
  DescribeBlueDemoClass(runtime);
}

}  // namespace glimmora::editor::blueprint
