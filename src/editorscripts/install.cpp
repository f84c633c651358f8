#include "editorscripts/install.h"

#include "core/global_flags.h"
#include "core/logging.h"
#include "editorscripts/edit_scenes.h"
#include "editorscripts/editor_host.h"
#include "editorscripts/script_modules.h"
#include "runtime/runtime.h"

namespace glimmora::editorscripts {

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
