#include "editor/commands/install.h"

#include "core/global_flags.h"
#include "editor/commands/animation_commands.h"
#include "runtime/runtime.h"

namespace glimmora::editor::commands {

void Install(runtime::Runtime& runtime) {
  // The editor's scripts say once that they are absent outside editor mode.
  if (!core::Flags().editor) return;
  RegisterAnimationCommands(runtime);
}

}  // namespace glimmora::editor::commands
