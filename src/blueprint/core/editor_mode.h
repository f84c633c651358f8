#pragma once
// Whether the blueprint runtime runs in the editor mode: the host's editor flag, read at each call so
// that one process can run both modes. Editor-only operations (names ending in "Ed") and the editor's
// class maps act only while it is set.
namespace glimmora::blueprint {

bool IsEditorMode();

}  // namespace glimmora::blueprint

namespace glimmora::blueprint {

// What the editor's edit system tells the runtime (a service of the runtime: Get<EditSystemState>()).
struct EditSystemState {
  bool prefabEditorOpen = false;
};

}  // namespace glimmora::blueprint
