#pragma once
// What the event-producing component wrappers share: each keeps one last-event map for all
// components of its class, keyed by content path, and installs on its class Destroy (forget the
// component's entry, then the engine's own Destroy) and ResetCached (forget the entry only).
#include <functional>
#include <string>
#include <string_view>

#include "blueprint_events/event_dispatcher.h"
#include "engine/layer/tamrixcore_names.h"
#include "platform/tamrixcore/component.h"
#include "runtime/runtime.h"
#include "value/native_type_record.h"

namespace glimmora::engine::components {

using Forget = std::function<void(const std::string& contentPath)>;

// The name under which the wrappers extend Destroy of their classes (InstallOperation).
inline constexpr std::string_view kBookkeepingExtension = "event bookkeeping";

// Installs Destroy (once per class) and ResetCached on that class alone, in the runtime's class table;
// the forgetting is kept in that runtime.
void InstallEventBookkeeping(runtime::Runtime& runtime, const value::NativeTypeRecord& cls, Forget forget);

// ResetCached of a component: forgets what it pushed in its last update, in the runtime's bookkeeping.
// False when the component's class offers no ResetCached there.
bool ResetCached(runtime::Runtime& runtime, IComponent& component);

// The runtime's event bus.
inline blueprint_events::EventDispatcher& Bus(runtime::Runtime& runtime) {
  return runtime.Get<blueprint_events::EventDispatcher>();
}

}  // namespace glimmora::engine::components
