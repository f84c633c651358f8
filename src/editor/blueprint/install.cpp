/*
 * Wires the editor's blueprint tools into a runtime, with the dumper loader set in every mode and
 * everything else only when the editor flag is on. Install hands BlueSingle loader functions,
 * describes the wrap and demo classes, then calls InstallBreakpoints. That step builds BlueDebug,
 * builds BlueUtilityEd on top of it, gives both to the runtime, and points the blueprint debugger,
 * pause and editor hooks at them. The hooks that need the utility object hold it weakly, so they
 * do nothing once it is gone.
 */
#include "editor/blueprint/install.h"

#include "blueprint/core/blue_single.h"
#include "blueprint/graph/blue_debug.h"
#include "blueprint/graph/editor_hooks.h"
#include "blueprint/install.h"
#include "blueprint/members/debug_yield.h"
#include "blueprint_defined/bluedefined.h"
#include "blueprint_nodes/install.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "core/logging.h"
#include "editor/blueprint/blue_debug.h"
#include "editor/blueprint/blue_demo.h"
#include "editor/blueprint/blue_dumper.h"
#include "editor/blueprint/blue_utility_ed.h"
#include "editor/blueprint/blue_wrap.h"
#include "editor/blueprint/bluemanager_module.h"
#include "editor/blueprint/editor_modules.h"
#include "editorscripts/editor_host.h"
#include "editorscripts/install.h"
#include "engine/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::editor::blueprint {

namespace bp = ::glimmora::blueprint;

constexpr runtime::Library kLibrary{"editor_blueprint",
                                    {&core::kLibrary, &script::kLibrary, &::glimmora::blueprint::kLibrary,
                                     &blueprint_nodes::kLibrary, &editorscripts::kLibrary, &engine::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  // The loaders capture this pointer by value, so they stay usable after Install returns, but only
  // while the runtime itself lives.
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
  InstallBreakpoints(runtime);
}

void InstallBreakpoints(runtime::Runtime& runtime) {
  // BlueUtilityEd takes the controller by reference, so BlueDebug has to exist first and must live
  // as long as the utility uses it.
  auto debug = std::make_shared<BlueDebug>(runtime.Get<editorscripts::EditorHost>());
  auto utility = std::make_shared<BlueUtilityEd>(runtime, *debug);
  runtime.Provide(debug);
  runtime.Provide(utility);
  RegisterEditorModules(runtime);
  // The blueprint runtime stops at a breakpoint through the hook; the graph and the members ask alike.
  std::weak_ptr<BlueUtilityEd> weak = utility;
  // A shared pointer in this closure would keep the utility alive for as long as a hook is stored.
  // The weak one is locked on each call and held until BlueDebugYield returns.
  auto hook = [weak](bp::BlueNode& node) {
    if (const std::shared_ptr<BlueUtilityEd> held = weak.lock()) held->BlueDebugYield(node);
  };
  bp::InstallBlueDebugger(runtime, hook);
  bp::SetBlueDebugPause(runtime, hook);
  bp::BlueEditorHooks& hooks = bp::EditorHooks(runtime);
  hooks.checkClassIdConflict = [weak](const std::shared_ptr<bp::BluePrint>& blueprint) {
    if (const std::shared_ptr<BlueUtilityEd> held = weak.lock()) held->_CheckClassIdConflictEd(blueprint);
  };
  // ClearPinExtraLabel is called on the class, not on an object, so this hook captures nothing and
  // has no lifetime to check.
  hooks.clearPinExtraLabel = [](const bp::BluePrint& blueprint) {
    BlueUtilityEd::ClearPinExtraLabel(blueprint);
  };
  hooks.strictMode = ::glimmora::blueprint_defined::STRICT_MODE;
}

}  // namespace glimmora::editor::blueprint
