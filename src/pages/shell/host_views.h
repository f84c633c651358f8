#pragma once
// HostViews: a page's side of the bridge's gift and view objects (host/dovrapp.h).
//   Capture(stream)        hands a picture the page captured to the host (GiftInvokerProxy's
//                          onCaptureCallback);
//   OpenSubWindow(name)    asks the host for a sub-window (OrvelViewProxy's CreateSubWindow) and
//                          answers it as a render target over the host's frame buffer, the window a
//                          camera draws into (CameraNode::SetRenderWindow);
//   CloseSubWindow(name)   closes it (DestorySubWindow), also when none is open.
// A host that offers no gift or view object, or opens no window, leaves the page carrying on: the call
// does nothing (OpenSubWindow answers null), and the missing object is logged once per kind.
#include <string>

#include "glimmora/host_bridge.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::host {
class BridgeModule;
}

namespace glimmora::pages::shell {

class HostViews {
 public:
  explicit HostViews(host::BridgeModule& bridge) : bridge_(bridge) {}

  void Capture(const host::PixelStreamPtr& stream);
  tamrixcore::RenderTargetPtr OpenSubWindow(const std::string& name);
  void CloseSubWindow(const std::string& name);

 private:
  host::OrvelViewProxy* Views();

  host::BridgeModule& bridge_;
  bool giftMissingLogged_ = false;
  bool viewsMissingLogged_ = false;
};

}  // namespace glimmora::pages::shell
