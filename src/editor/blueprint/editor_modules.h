#pragma once
// The script modules of the breakpoint controller and the editor's blueprint utilities in an
// editor-mode runtime: "common/script/bluecore/debug/bluedebug" (BlueDebug) and
// "common/script/bluecore/editor/blueutility_ed" (BlueUtilityEd), each the one table of its service.
// Their fields follow the service's state after each of their operations.
#include <string_view>
#include "runtime/runtime_fwd.h"

namespace glimmora::editor::blueprint {

inline constexpr std::string_view kBlueDebugModule = "common/script/bluecore/debug/bluedebug";
inline constexpr std::string_view kBlueUtilityEdModule = "common/script/bluecore/editor/blueutility_ed";

// Registers both modules over the runtime's BlueDebug and BlueUtilityEd.
void RegisterEditorModules(runtime::Runtime& runtime);

}  // namespace glimmora::editor::blueprint
