#pragma once
// The effect editor's edit system in a runtime (what the runtime asks of it).
#include "platform/editor/command_manager.h"
#include "platform/editor/edit_system.h"
#include "platform/editor/editor_services.h"
#include "platform/editor/face_liquify_manager.h"
#include "platform/editor/inspector.h"
#include "runtime/runtime.h"

namespace glimmora::editor {

// Installs the library into the runtime once.
inline void Install(runtime::Runtime& runtime) {
  if (!runtime.BeginInstall("editor")) return;
  runtime.Provide<EditSystem>();
  runtime.Provide<EditorServices>();
  runtime.Provide<Inspector>();
  runtime.Provide<FaceLiquifyManager>();
  runtime.Provide<command_manager>();
}

}  // namespace glimmora::editor
