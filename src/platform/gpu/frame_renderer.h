#pragma once
// Draws one frame: the active cameras of all scenes in ascending sequence (scene order, then camera
// order, among equals). A camera clears its target with its clear colour and flags and draws the
// renderables of its scene that pass its culling, by render queue and order. Then its active post
// effects run in ascending queue order: the first reads the camera's rendering as Scene, each
// Output is the next one's Scene, Original is the camera's rendering kept apart, and the last
// effect's Output is the camera's target. A camera that renders two colour attachments (asked for,
// or its target has two) renders both; its effects' Scene then carries the second (TA_COLOR_1) all along the chain, while the chain
// passes its pictures through targets of one attachment. A camera that no longer appears in the scenes gives its
// scratch targets back.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/gpu/frame_types.h"

namespace glimmora::gpu {

class FrameRenderer {
 public:
  explicit FrameRenderer(IDevice& device);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  bool RenderFrame(std::span<const SceneView> scenes);

  // Names of the cameras drawn by the last frame, in drawing order.
  const std::vector<std::string>& LastFrameCameras() const { return drawn_; }

 private:
  struct Scratch {
    RenderTargetHandle scene[2];
    RenderTargetHandle original;
    RenderTargetHandle third;  // the chain's second picture target when scene[0] keeps colour 1
    TextureSize size;
    int colours = 1;  // of scene[0], which the camera renders into
  };
  bool DrawCamera(const SceneView& scene, const CameraView& camera);
  void DrawRenderables(const SceneView& scene, const CameraView& camera, RenderTargetHandle target);
  Scratch* ScratchFor(const CameraView& camera, TextureSize size, int colours);
  void ReleaseScratch(Scratch& scratch);

  IDevice& device_;
  MaterialHandle blit_;
  RenderContext context_;
  std::map<uint64_t, Scratch> scratch_;
  std::map<uint64_t, TextureSize> render_sizes_;
  std::vector<std::string> drawn_;
};

}  // namespace glimmora::gpu
