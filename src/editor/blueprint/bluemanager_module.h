#pragma once
// The module "bluemanager" of an editor-mode runtime, the node catalogue as the blueprint runtime and
// the editor's scripts reach it. Its first load (LoadBlueManager, the loader BlueSingle's
// GetBlueManager runs once) builds the catalogue: BlueSingle's init, two new trees, the scan of the
// node library's folder (the comm: folder + kNodeLibraryFolder, module path "bluecore.bluenodes").
// The module table answers the trees by reference for the rest of the run:
//   allNode, rttiToNodeNew                 the two trees (blue_print_manager.h)
//   GetAllNode(), GetClassifyNode()        the same tables on every call
//   WalkThrough(folder, module path, all-nodes table, classification table)
// Called as module functions (the module first, as `bluemanager:GetAllNode()` passes it).
#include <string_view>

#include "runtime/runtime_fwd.h"
#include "value/value.h"

namespace glimmora::editor::blueprint {

inline constexpr std::string_view kBlueManagerModule = "bluemanager";
// Below the comm: folder.
inline constexpr std::string_view kNodeLibraryFolder = "/script/bluecore/bluenodes";

// Builds the catalogue and answers the module's table (also registered with the runtime's scripts
// under kBlueManagerModule). Each call builds anew: BlueSingle keeps the first.
value::Value LoadBlueManager(runtime::Runtime& runtime);

}  // namespace glimmora::editor::blueprint
