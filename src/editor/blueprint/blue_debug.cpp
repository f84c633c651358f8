#include "editor/blueprint/blue_debug.h"

#include <string>
#include <utility>

#include "editorscripts/editor_host.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/services/service_context.h"
#include "platform/corelib/suspendable_context.h"
#include "value/error.h"
#include "value/function.h"

namespace glimmora::editor::blueprint {
namespace {

using editorscripts::EditorHost;

// The invoker's body for one of the controller's passes: the next frame queued for the pass, its
// scene's pass run with its step unless the controller is paused (then the skip is counted).
value::Value PassBody(const char* name, const BlueDebug& debug, std::deque<BlueDebug::Frame>& queued,
                      std::size_t& skipped, void (*pass)(const tamrixcore::ScenePtr&, double)) {
  return value::Value(value::MakeFunction(name, [&debug, &queued, &skipped, pass](const value::Values&) {
    if (queued.empty()) return value::Values{};
    const BlueDebug::Frame frame = std::move(queued.front());
    queued.pop_front();
    if (debug.isYield())
      ++skipped;
    else
      pass(frame.scene, frame.step);
    return value::Values{};
  }));
}

}  // namespace

BlueDebug::BlueDebug(editorscripts::EditorHost& host)
    : host_(host),
      updateBody_(PassBody("BlueDebug.Update", *this, queuedUpdates_, skippedUpdates_, &engine::Update)),
      afterRenderBody_(PassBody("BlueDebug.AfterRender", *this, queuedAfterRenders_, skippedAfterRenders_,
                                &engine::AfterRender)) {}

bool BlueDebug::Queue(std::deque<Frame>& queued, const value::Value& body, int slot,
                      const tamrixcore::ScenePtr& scene, double step) {
  if (!scene) return false;
  queued.push_back({scene, step});
  if (host_.AsyncInvoker(body, slot)) return true;
  queued.pop_back();
  return false;
}

bool BlueDebug::Update(const tamrixcore::ScenePtr& scene, double def) {
  return Queue(queuedUpdates_, updateBody_, EditorHost::kSceneUpdate, scene, ClampedStep(def));
}

bool BlueDebug::AfterRender(const tamrixcore::ScenePtr& scene, double def) {
  return Queue(queuedAfterRenders_, afterRenderBody_, EditorHost::kAfterRender, scene, def);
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
