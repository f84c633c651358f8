#pragma once
// IGraphicSystem: the engine's graphics service (a service of the runtime; the engine answers it too,
// Engine::GetGraphicSystem).
//
// Windows: the main window is the device's own output, what a camera with no render target draws
// into; further windows are targets a host opened for the engine (a sub-window of the host's view,
// tamrixcore::RenderTargetEntity over the host's frame buffer), which a camera draws into once it is
// given one as its render window (CameraComponent::AttachRenderTarget) and which the engine keeps
// registered until they are removed.
//
// SaveToPng writes a pixel stream as a PNG file with stb's PNG writer: the path's prefix, if any,
// resolved by the file service (a path without one is used as it stands), the folders it names made
// when missing, the file replaced. RGBA,
// RGB and one-channel streams are written with their own channel count. False, with a logged error
// naming the path, for a stream that is not well formed, a path the file service refuses and a file
// that cannot be written. It is virtual so that a host or a test may file a graphics system of its
// own (one that records the paths it is handed) in place of this one.
#include <string>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::tamrixcore {

class IGraphicSystem {
 public:
  explicit IGraphicSystem(runtime::Runtime& runtime);
  virtual ~IGraphicSystem() = default;
  IGraphicSystem(const IGraphicSystem&) = delete;
  IGraphicSystem& operator=(const IGraphicSystem&) = delete;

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

  virtual bool SaveToPng(const std::string& path, const PixelStream& stream);

 private:
  corelib::IFileSystem& files_;
  std::vector<RenderTargetPtr> windows_;
};

// The stream's pixels as a PNG file at an operating-system path, with stb's writer; false (nothing
// logged) when the stream is not well formed or the file cannot be written.
bool WritePngFile(const std::string& path, const PixelStream& stream);

}  // namespace glimmora::tamrixcore
