#pragma once
// The nodes that hand something to the host, or take something from it, at once through the host
// bridge's AI object: "Get Image" (get_image, and get_image_2 that also gives the picture's stream),
// "Publish Image", "Notify" and "GiftNotify" (the bridge's GiftInvokerProxy).
//
// With "_PLATFORM_WINDOWS" set there is no bridge: each node takes its desktop branch over the
// editor's services (editor_services.h), whose file dialog stands in for the host. Elsewhere a bridge
// that does not offer the operation logs an error and the node gives what it gives without a picture
// (zeros, no texture); the exec output fires in every case.
#include "blueprint/graph/blue_node.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

// The bodies (their runtime: the bridge, the file service, the editor's services).
struct BridgeBodies {
  explicit BridgeBodies(runtime::Runtime& rt) : rt(rt) {}
  void GetImage(const value::Values& args, value::Values& outputs, bool withStream) const;
  void PublishImage(const value::Values& args, value::Values& outputs) const;
  void TriggerNotify(const value::Values& args, value::Values& outputs) const;
  void GiftNotify(const value::Values& args, value::Values& outputs) const;

  runtime::Runtime& rt;
};

}  // namespace glimmora::blueprint
