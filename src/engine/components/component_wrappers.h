#pragma once
// The component wrappers of the engine layer, installed together: first the per-scene hook registry,
// then one wrapper per component class in a fixed order. Each wrapper extends a different class and
// takes the engine operations it chains when it installs, so the order only has to put every wrapper
// in place before the first component of its class wakes. The vision component types they extend
// are registered by the vision library's own installation.
#include <span>
#include <string_view>

#include "engine/components/enhance.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::engine::components {

struct WrapperStep {
  std::string_view module;             // the wrapper's name
  std::string_view className;          // the component class it extends
  void (*install)(runtime::Runtime&);  // installs the wrapper in that runtime (the segmentation and
                                       // style ones live in engine/segmentation)
};

// The fourteen wrappers in load order.
std::span<const WrapperStep> WrapperLoadOrder();

// Installs the registry and the wrappers once per runtime; later calls install nothing. Answers the
// registry, through which the scene update runs the hooks.
HookRegistry& InstallComponentWrappers(runtime::Runtime& runtime);
// Whether InstallComponentWrappers has run in the runtime.
bool ComponentWrappersInstalled(runtime::Runtime& runtime);

}  // namespace glimmora::engine::components
