#include "editor/commands/install.h"

#include "core/global_flags.h"
#include "core/install.h"
#include "editor/commands/animation_commands.h"
#include "editorscripts/install.h"
#include "engine/install.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"
#include "script/install.h"

namespace glimmora::editor::commands {

constexpr runtime::Library kLibrary{
    "editor_commands",
    {&editorscripts::kLibrary, &script::kLibrary, &engine::kLibrary, &tamrixcore::kLibrary, &core::kLibrary},
    &Install};

void Install(runtime::Runtime& runtime) {
  // The editor's scripts say once that they are absent outside editor mode.
  if (!core::Flags().editor) return;
  RegisterAnimationCommands(runtime);
}

}  // namespace glimmora::editor::commands
