#pragma once
// RenderSession: one headless run of the camera entry as a phone host drives it. The host's GL
// context is a headless device; the camera picture comes from the desktop's recorded-frames source
// over the laid-out recording (test:palm/); the host attaches its own frame buffer as the output,
// loads the package, and per frame hands the camera frame (SetVideoTexture) and lets the engine run
// main's SyncUpdate and draw, then reads its frame buffer back. The frame clock moves 1/30 s per output
// frame, one recorded image.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "camera/camera_entry.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "render_host/host_frame_buffer.h"
#include "render_host/render_options.h"
#include "runtime/runtime.h"

namespace glimmora::host {

class RenderSession {
 public:
  explicit RenderSession(runtime::Runtime& runtime) : runtime_(runtime) {}
  ~RenderSession();
  RenderSession(const RenderSession&) = delete;
  RenderSession& operator=(const RenderSession&) = delete;

  // The device, the recorded source over `recordingRoot` (holding palm/), main initialised with the
  // host's frame buffer attached; false with the reason.
  bool Start(FrameSize size, const std::filesystem::path& recordingRoot, bool debugPoints,
             std::string& error);
  // GlimmoraLoadResource of the package's config.json; false when the load answers false.
  bool LoadPackage(const std::string& configPath);
  // Frames that write nothing, until the loads under way and the textures they asked for are done.
  void Settle();
  // The next recorded image through the whole frame; nothing when it cannot be read back.
  std::optional<gpu::Image> NextFrame();

 private:
  double Clock() const { return static_cast<double>(tick_) / kFramesPerSecond; }
  // One engine frame (main's SyncUpdate, then the drawing) and the loads it asked for; answers how
  // many answers of the worker services arrived.
  std::size_t Pump();
  // The recorded source's point file parsed and its requested images decoded, their answers given.
  void WaitForRecording();

  static constexpr double kFramesPerSecond = 30.0;

  runtime::Runtime& runtime_;
  std::unique_ptr<gpu::GlesDevice> device_;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu_;
  std::unique_ptr<HostFrameBuffer> output_;
  gpu::RenderTargetHandle readback_;
  std::unique_ptr<camera::CameraEntry> main_;
  FrameSize size_;
  std::int64_t tick_ = 0;
  std::int64_t shown_ = 0;
};

}  // namespace glimmora::host
