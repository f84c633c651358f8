/*
 * Walks a table of callbacks and adds or removes each for one agent; both directions use the same
 * kind and operation, so one table serves both.
 */
#include "pages/shell/frame_callbacks.h"

namespace glimmora::pages::shell {

void AddFrameCallbacks(tamrixcore::Framework& framework, const value::Value& agent,
                       std::span<const FrameCallback> callbacks) {
  for (const FrameCallback& callback : callbacks)
    framework.AddCallback(callback.kind, agent, callback.operation);
}

void RemoveFrameCallbacks(tamrixcore::Framework& framework, const value::Value& agent,
                          std::span<const FrameCallback> callbacks) {
  for (const FrameCallback& callback : callbacks)
    framework.RemoveCallback(callback.kind, agent, callback.operation);
}

}  // namespace glimmora::pages::shell
