/*
 * Publishes the editor's services to a runtime. kLibrary ties together the library's name, the
 * tamrixcore library it depends on and the Install step, which provides each service under its own
 * type for callers to fetch.
 */
#include "platform/editor/install.h"

#include "platform/editor/command_manager.h"
#include "platform/editor/edit_system.h"
#include "platform/editor/editor_services.h"
#include "platform/editor/face_liquify_manager.h"
#include "platform/editor/imgui_function.h"
#include "platform/editor/inspector.h"
#include "platform/tamrixcore/install.h"
#include "runtime/runtime.h"

namespace glimmora::editor {

constexpr runtime::Library kLibrary{"editor", {&tamrixcore::kLibrary}, &Install};

void Install(runtime::Runtime& runtime) {
  runtime.Provide<EditSystem>();
  runtime.Provide<EditorServices>();
  runtime.Provide<Inspector>();
  runtime.Provide<FaceLiquifyManager>();
  runtime.Provide<command_manager>();
  runtime.Provide<imguifunction>();
}

}  // namespace glimmora::editor
