/*
 * Keeps one set of hooks per runtime, keyed by a static's address.
 */
#include "blueprint/graph/editor_hooks.h"

namespace glimmora::blueprint {

BlueEditorHooks& EditorHooks(runtime::Runtime& rt) {
  static const char key = 0;
  return rt.Local<BlueEditorHooks>(&key, [] { return BlueEditorHooks(); });
}

}  // namespace glimmora::blueprint
