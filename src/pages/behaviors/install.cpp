/*
 * Makes three gift-scene behaviours known to a runtime. Install describes each class in the class
 * table, then registers its module file through RegisterFile; the two steps meet at the C++ type
 * T, by which the registered loader finds the described class when it runs.
 */
#include "pages/behaviors/install.h"

#include <string>
#include <string_view>

#include "bundle_loading/install.h"
#include "core/behavior/behavior_loader.h"
#include "core/install.h"
#include "pages/behaviors/custom_gift_config.h"
#include "pages/behaviors/custom_gift_controller.h"
#include "pages/behaviors/save_png_behavior.h"
#include "pages/shell/install.h"
#include "platform/host/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"
#include "value/class_table.h"

namespace glimmora::pages::behaviors {
namespace {

// The behaviour file at `path` yields the class described for T.
// The behaviour file at the module path `path` (and at "scrs:behavior/<file>" for scenes) yields the
// class described for T.
template <class T>
void RegisterFile(value::ClassTable& classes, std::string_view path) {
  // Text after the last slash; a path without one is kept whole, since npos + 1 wraps to 0. The
  // controller's path gives "scrs:behavior/CustomGiftControlerBehavior" as its second form.
  const std::string file(path.substr(path.rfind('/') + 1));
  for (const std::string& form : {std::string(path), "scrs:behavior/" + file})
    core::RegisterBehaviorFile(form, [&classes] {
      // Looked up when the loader is called, through a captured reference, so the class table has
      // to outlive the registration.
      return value::Value(std::static_pointer_cast<value::Table>(classes.ScriptClass<T>()));
    });
}

}  // namespace

// The extern declaration in the header gives this constant external linkage, which constexpr alone
// would not.
constexpr runtime::Library kLibrary{"pages_behaviors",
                                    {&core::kLibrary, &tamrixcore::kLibrary, &host::kLibrary,
                                     &bundle_loading::kLibrary, &pages::shell::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  value::ClassTable& classes = runtime.Get<value::ClassTable>();
  runtime.Provide<GiftCaptureSettings>();
  DescribeCustomGiftConfigClass(runtime, classes);
  DescribeCustomGiftControllerClass(runtime, classes);
  DescribeSavePngClass(runtime, classes);
  RegisterFile<CustomGiftConfigBehavior>(classes, kCustomGiftConfigPath);
  RegisterFile<CustomGiftControllerBehavior>(classes, kCustomGiftControllerPath);
  RegisterFile<SavePngBehavior>(classes, kSavePngPath);
}

}  // namespace glimmora::pages::behaviors
