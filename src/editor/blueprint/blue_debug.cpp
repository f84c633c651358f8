#include "editor/blueprint/blue_debug.h"

#include <string>

#include "editorscripts/editor_host.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/services/service_context.h"
#include "platform/corelib/suspendable_context.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::editor::blueprint {
namespace {

using editorscripts::EditorHost;

// A body for the invoker: runs `step` unless the controller is paused, else counts the skip.
value::Value Invocation(const std::string& name, const BlueDebug& debug, std::size_t& skipped,
                        std::function<void()> step) {
  return value::Value(
      value::MakeFunction(name, [&debug, &skipped, step = std::move(step)](const value::Values&) {
        if (debug.isYield())
          ++skipped;
        else
          step();
        return value::Values{};
      }));
}

}  // namespace

bool BlueDebug::Update(const tamrixcore::ScenePtr& scene, double def) {
  if (!scene) return false;
  return host_.AsyncInvoker(Invocation("BlueDebug.Update", *this, skippedUpdates_,
                                       [scene, def] { engine::Update(scene, ClampedStep(def)); }),
                            EditorHost::kSceneUpdate);
}

bool BlueDebug::AfterRender(const tamrixcore::ScenePtr& scene, double def) {
  if (!scene) return false;
  return host_.AsyncInvoker(Invocation("BlueDebug.AfterRender", *this, skippedAfterRenders_,
                                       [scene, def] { engine::AfterRender(scene, def); }),
                            EditorHost::kAfterRender);
}

void BlueDebug::DebugYield() {
  if (!isAllowYield) return;
  if (isDebugYield) throw value::Error("debugging");
  isDebugYield = true;
  context = corelib::Context::GetServiceContext();
  Changed();
  host_.AsyncEnd();
  if (!context) return;
  // Inside the invoker's context the wait lasts until the user continues, however long that is (each
  // bounded wait of the context ends by the time-out and starts again). On the thread's own stack
  // nothing else could run meanwhile: one bounded wait.
  const std::shared_ptr<corelib::Context> held = context;
  if (corelib::SuspendableContext::Current() == nullptr) {
    held->Pasue();
    return;
  }
  while (!held->Pasue() && isDebugYield) {
  }
}

void BlueDebug::DebugContinue() {
  if (!isDebugYield) throw value::Error("running");
  isDebugYield = false;
  Changed();
  if (context) context->Resume();
  host_.AsyncBegin();
}

void BlueDebug::DebugReset() {
  if (isDebugYield) DebugContinue();
}

}  // namespace glimmora::editor::blueprint
