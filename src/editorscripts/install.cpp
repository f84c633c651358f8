/*
 * Describes the library with its dependencies and, in editor mode only, gives the runtime the edit
 * scenes and the editor host before registering the script modules.
 */
#include "editorscripts/install.h"

#include "blueprint/install.h"
#include "bundle_loading/install.h"
#include "core/global_flags.h"
#include "core/install.h"
#include "core/logging.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/editor_host.h"
#include "editorscripts/script_modules.h"
#include "engine/install.h"
#include "platform/editor/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::editorscripts {

// The header's extern declaration gives this constexpr object external linkage. It holds only
// addresses and is initialised at compile time, so it does not depend on the order in which the
// other libraries' objects are initialised.
constexpr runtime::Library kLibrary{"editorscripts",
                                    {&core::kLibrary, &script::kLibrary, &bundle_loading::kLibrary,
                                     &engine::kLibrary, &blueprint::kLibrary, &editor::kLibrary},
                                    &Install};

void Install(runtime::Runtime& runtime) {
  if (!core::Flags().editor) {
    core::LOG("editor: the editor's scripts exist only in editor mode (_SELVOREDITOR); not installed");
    return;
  }
  runtime.Provide(std::make_shared<EditScenes>(runtime));
  runtime.Provide<EditorHost>();
  RegisterScriptModules(runtime);
}

}  // namespace glimmora::editorscripts
