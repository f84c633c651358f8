#include "blueprint/core/editor_mode.h"

#include "core/global_flags.h"

namespace glimmora::blueprint {

bool IsEditorMode() {
  return core::Flags().editor;
}

}  // namespace glimmora::blueprint
