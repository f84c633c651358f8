#pragma once
// IGraphicSystem: the windows the engine draws into. The main window is the device's own output, what
// a camera with no render target draws into; further windows are targets a host opened for the
// engine (a sub-window of the host's view, tamrixcore::RenderTargetEntity over the host's frame
// buffer), which a camera draws into once it is given one as its render window
// (CameraComponent::AttachRenderTarget) and which the engine keeps registered until they are removed.
#include <vector>

#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::tamrixcore {

class IGraphicSystem {
 public:
  // The main window: the device's output, which the engine holds no entity for (null). Given to a
  // camera as its render window it makes the camera draw into the device's output again.
  RenderTargetPtr GetMainWindow() const { return nullptr; }

  // Registers a window; false for none or one registered already.
  bool RegisterRenderWindow(const RenderTargetPtr& window);
  // Unregisters a window; false when it was not registered.
  bool RemoveRenderWindow(const RenderTargetPtr& window);
  bool IsRenderWindow(const RenderTargetPtr& window) const;
  const std::vector<RenderTargetPtr>& RenderWindows() const { return windows_; }

  // Forgets every window (the engine's reset).
  void Clear() { windows_.clear(); }

 private:
  std::vector<RenderTargetPtr> windows_;
};

}  // namespace glimmora::tamrixcore
