#pragma once
// Draws one frame: the active cameras of all scenes in ascending sequence (scene order, then camera
// order, among equals). A camera clears its target with its clear colour and flags and draws the
// renderables of its scene that pass its culling, by render queue and order. Then its active post
// effects run in ascending queue order: the first reads the camera's rendering as Scene, each
// Output is the next one's Scene, Original is the camera's rendering kept apart, and the last
// effect's Output is the camera's target. A camera that renders two colour attachments (asked for,
// or its target has two) renders both; every Scene of its chain then carries the second (TA_COLOR_1),
// the rendering kept out of the ping-pong. A camera that no longer appears in the scenes gives its
// scratch targets back.
//
// The frame draws only the passes that change the picture (frame_graph.h): a camera whose first draw
// copies what the camera before it drew continues that camera's pass in its own target, a camera
// whose picture nothing samples is not drawn, Original is copied apart only for an effect that draws
// into it, and an effect that reads its Output back draws into a scratch target copied into a
// camera target that cannot be sampled. A camera whose first draw copies a picture over the whole of
// its target, every channel, does not clear the colour it would overwrite (nor copy its target's
// picture in under its effects); should that draw fail, the colour is cleared after it. With the
// economy off every pass is drawn as it is handed.
#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/gpu/frame_graph.h"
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
  // What the device drew during the last frame.
  const DeviceStats& LastFrameStats() const { return stats_; }

  // On by default; off draws every camera, copy and effect pass as it is handed.
  void SetPassEconomy(bool on) { economy_ = on; }
  bool PassEconomy() const { return economy_; }

 private:
  struct Scratch {
    RenderTargetHandle scene[3];
    RenderTargetHandle original;
    TextureSize size;
    int colours = 1;  // of scene[0], the camera's rendering
  };
  struct CameraPass {
    const SceneView* scene = nullptr;
    const CameraView* camera = nullptr;
    RenderTargetHandle target;
    TextureSize size;
    std::vector<const Renderable*> renderables;  // culled and sorted
    std::vector<PostEffectEntity*> effects;      // active, in queue order
    Scratch* scratch = nullptr;
    bool failed = false;  // its effects cannot run
    PassDecision decision;
    // The picture its effects start from when its rendering (with the passes it continues) is only a
    // copy of a texture no pass draws: that texture seen as a target (turned where the copy turned
    // it), and nothing of the rendering drawn.
    RenderTargetHandle picture;
  };

  bool Prepare(const SceneView& scene, const CameraView& camera, CameraPass& pass);
  std::vector<const Renderable*> Visible(const SceneView& scene, const CameraView& camera) const;
  PassNode NodeOf(const CameraPass& pass) const;
  void Plan(std::vector<CameraPass>& passes);
  // Effects that can start from the copied texture itself.
  void PlanPictures(std::vector<CameraPass>& passes);
  // A pass that only copies a picture no pass draws, pixel for pixel over the whole of a lettered
  // target, whose picture only renderables of later passes sample: they sample the picture itself,
  // seen as the target holds it (turned where the copy turns it), and the copy is not drawn.
  void PlanCopiedPictures(std::vector<CameraPass>& passes, const std::vector<PassNode>& nodes);
  // Whether the texture is the picture of a target the frame has a view for in its place.
  TextureHandle InPlaceOf(TextureHandle texture) const;
  // The texture a pass's only renderable copies over its whole target, with how (none: not a copy).
  std::optional<std::pair<TextureHandle, PictureMapping>> OnlyCopy(const CameraPass& pass) const;
  // Where a pass's final picture lands, and where its renderables draw.
  RenderTargetHandle FinalOf(const std::vector<CameraPass>& passes, size_t i) const;
  RenderTargetHandle RenderingOf(const std::vector<CameraPass>& passes, size_t i) const;
  void DrawCamera(const CameraPass& pass, RenderTargetHandle final_target, RenderTargetHandle rendering);
  void DrawRenderables(const CameraPass& pass, RenderTargetHandle target, size_t first);
  bool DrawRenderable(const CameraPass& pass, const Renderable& r, RenderTargetHandle target);
  // Whether the pass's first renderable overwrites every pixel of its target: an opaque copy of a
  // picture over the whole target, or any draw the device finds overwrites it.
  bool FirstDrawCovers(const CameraPass& pass) const;
  // Whether the renderable, drawn by the camera, overwrites every pixel of the camera's whole target.
  bool Overwrites(const CameraView& camera, const Renderable& r) const;
  // Leaves out the renderables drawn before the last one that overwrites the whole target, when
  // they leave nothing else behind (no depth or stencil written, no second colour attachment).
  void DropHidden(CameraPass& pass) const;
  void RunEffects(const CameraPass& pass, RenderTargetHandle rendering, RenderTargetHandle final_target);
  bool Copy(TextureHandle from, RenderTargetHandle to);
  RenderTargetHandle ScratchTarget(Scratch& scratch, int which);
  Scratch* ScratchFor(const CameraView& camera, TextureSize size, int colours);
  void ReleaseScratch(Scratch& scratch);

  IDevice& device_;
  MaterialHandle blit_;
  RenderContext context_;
  std::map<uint64_t, Scratch> scratch_;
  std::map<uint64_t, TextureSize> render_sizes_;
  std::vector<std::string> drawn_;
  std::vector<RenderTargetHandle> views_;  // of this frame's pictures, destroyed when it ends
  // The storages of this frame's copies left undrawn, and the views their readers sample instead
  // (destroyed when it ends).
  std::vector<std::pair<uint64_t, TextureHandle>> in_place_;
  DeviceStats stats_;
  bool economy_ = true;
};

}  // namespace glimmora::gpu
