#pragma once
// dovrapp: the runtime's slot for the host bridge module. The bridge a host implements (Dovrapp, its
// AI and Sound objects and the types they take) is the public header glimmora/host_bridge.h; this
// header adds the complete pixel-stream and value types the runtime's own code hands through it.
//
// A host implements Dovrapp and registers it with the runtime's BridgeModule before anything asks for
// the bridge. A provider may be registered instead (the editor's substitute): it runs when something
// first asks, and from then on every request gets what it made. Without either, there is no bridge
// and callers go without.
#include <functional>
#include <memory>

#include "glimmora/host_bridge.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "value/table.h"
#include "value/value.h"

namespace glimmora::host {

// The runtime's bridge module (a service of the runtime).
class BridgeModule {
 public:
  using Provider = std::function<std::shared_ptr<Dovrapp>()>;

  // The host's module, in force at once.
  void Register(std::shared_ptr<Dovrapp> module);
  // A provider that makes the module at the first request; it replaces a module not yet asked for.
  void RegisterProvider(Provider provider);
  // The module, made by the provider at the first request; null without one.
  Dovrapp* Require();
  // The module's AI object, or null.
  AI* RequireAI();

 private:
  std::shared_ptr<Dovrapp> module_;
  Provider provider_;
  bool required_ = false;
};

}  // namespace glimmora::host
