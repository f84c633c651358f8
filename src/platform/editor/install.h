#pragma once
// The effect editor's edit system in a runtime (what the runtime asks of it).
#include "platform/editor/command_manager.h"
#include "platform/editor/edit_system.h"
#include "platform/editor/editor_services.h"
#include "platform/editor/face_liquify_manager.h"
#include "platform/editor/imgui_function.h"
#include "platform/editor/inspector.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::editor {

// The library's own step: Runtime::Install runs it once, after the libraries kLibrary names.
inline void Install(runtime::Runtime& runtime) {
  runtime.Provide<EditSystem>();
  runtime.Provide<EditorServices>();
  runtime.Provide<Inspector>();
  runtime.Provide<FaceLiquifyManager>();
  runtime.Provide<command_manager>();
  runtime.Provide<imguifunction>();
}

inline constexpr runtime::Library kLibrary{"editor", {&tamrixcore::kLibrary}, &Install};

}  // namespace glimmora::editor
