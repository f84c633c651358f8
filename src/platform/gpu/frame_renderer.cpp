#include "platform/gpu/frame_renderer.h"

#include <algorithm>
#include <set>

#include "platform/corelib/log.h"

namespace glimmora::gpu {
namespace {
constexpr const char* kBlitMaterial = "comm:documents/material/imageblit_forward.material";
}

FrameRenderer::FrameRenderer(IDevice& device) : device_(device), context_(device) {}

FrameRenderer::~FrameRenderer() {
  for (auto& [id, scratch] : scratch_) ReleaseScratch(scratch);
  if (blit_) device_.DestroyMaterial(blit_);
}

bool FrameRenderer::RenderFrame(std::span<const SceneView> scenes) {
  struct Entry {
    const SceneView* scene;
    const CameraView* camera;
  };
  std::vector<Entry> cameras;
  for (const SceneView& scene : scenes)
    for (const CameraView& camera : scene.cameras)
      if (camera.active) cameras.push_back({&scene, &camera});
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Entry& a, const Entry& b) { return a.camera->sequence < b.camera->sequence; });
  drawn_.clear();
  bool ok = true;
  for (const Entry& entry : cameras) ok = DrawCamera(*entry.scene, *entry.camera) && ok;

  // Cameras that are gone (not merely inactive) give their scratch targets back.
  std::set<uint64_t> present;
  for (const SceneView& scene : scenes)
    for (const CameraView& camera : scene.cameras) present.insert(camera.id);
  for (auto it = scratch_.begin(); it != scratch_.end();) {
    if (present.contains(it->first)) {
      ++it;
      continue;
    }
    ReleaseScratch(it->second);
    render_sizes_.erase(it->first);
    it = scratch_.erase(it);
  }
  std::erase_if(render_sizes_, [&](const auto& entry) { return !present.contains(entry.first); });
  return ok;
}

void FrameRenderer::ReleaseScratch(Scratch& scratch) {
  for (RenderTargetHandle& t : scratch.scene) {
    device_.DestroyRenderTarget(t);
    t = {};
  }
  device_.DestroyRenderTarget(scratch.original);
  scratch.original = {};
}

void FrameRenderer::DrawRenderables(const SceneView& scene, const CameraView& camera,
                                    RenderTargetHandle target) {
  struct Item {
    const Renderable* renderable;
    material_text::RenderQueue queue;
    int queueOffset;
  };
  std::vector<Item> items;
  for (const Renderable& r : scene.renderables) {
    if (!r.show || !r.material) continue;
    if (camera.sequence_culling && r.sequence != camera.sequence) continue;
    if ((r.layer & camera.layer_mask) == 0) continue;
    auto state = device_.GetRenderState(r.material);
    items.push_back(
        {&r, state ? state->queue : material_text::RenderQueue::Opaque, state ? state->queueOffset : 0});
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queueOffset != b.queueOffset) return a.queueOffset < b.queueOffset;
    return a.renderable->order < b.renderable->order;
  });
  for (const Item& item : items) {
    DrawCall call;
    call.material = item.renderable->material;
    call.mesh = item.renderable->mesh;
    call.parameters = item.renderable->parameters;
    call.mvp =
        item.renderable->screen ? maths::Matrix44(1.0f) : camera.view_projection * item.renderable->world;
    call.world = item.renderable->world;
    call.blend = item.renderable->blend;
    call.range = item.renderable->range;
    call.target = target;
    call.viewport = camera.viewport;
    device_.Draw(call);
  }
}

FrameRenderer::Scratch* FrameRenderer::ScratchFor(const CameraView& camera, TextureSize size) {
  Scratch& scratch = scratch_[camera.id];
  if (scratch.size == size && scratch.original) return &scratch;
  ReleaseScratch(scratch);
  RenderTargetDesc desc;
  desc.width = size.width;
  desc.height = size.height;
  desc.depth_stencil = true;
  desc.resize_with_view = false;  // sized after the camera's target, frame by frame
  for (RenderTargetHandle& t : scratch.scene) t = device_.CreateRenderTarget(desc);
  desc.depth_stencil = false;
  scratch.original = device_.CreateRenderTarget(desc);
  scratch.size = size;
  if (!scratch.scene[0] || !scratch.scene[1] || !scratch.original) {
    scratch_.erase(camera.id);
    return nullptr;
  }
  return &scratch;
}

bool FrameRenderer::DrawCamera(const SceneView& scene, const CameraView& camera) {
  RenderTargetHandle final_target =
      camera.targets.empty() ? device_.GetOutputTarget() : camera.targets.back();
  const TextureSize size = device_.GetTargetSize(final_target);
  if (size.width == 0) {
    corelib::LogError("camera " + camera.name + ": its render target is unknown");
    return false;
  }
  drawn_.push_back(camera.name);

  std::vector<PostEffectEntity*> effects;
  for (const auto& entity : camera.post_effects)
    if (entity && entity->Active() && entity->IsInitialised()) effects.push_back(entity.get());
  std::stable_sort(effects.begin(), effects.end(), [](const PostEffectEntity* a, const PostEffectEntity* b) {
    return a->Queue() < b->Queue();
  });

  // Effects learn of a new render size before they next run.
  const maths::vector2 size_vector(static_cast<float>(size.width), static_cast<float>(size.height));
  auto known = render_sizes_.find(camera.id);
  if (known != render_sizes_.end() && !(known->second == size))
    for (const auto& entity : camera.post_effects)
      if (entity) entity->Resize(size_vector);
  render_sizes_[camera.id] = size;

  if (effects.empty()) {
    device_.ClearViewport(final_target, camera.viewport, camera.clear_flags, camera.clear_color);
    DrawRenderables(scene, camera, final_target);
    return true;
  }

  Scratch* scratch = ScratchFor(camera, size);
  if (!blit_) blit_ = device_.CreateMaterialFromFile(kBlitMaterial);
  if (!scratch || !blit_) {
    corelib::LogError("camera " + camera.name + ": post effects cannot run");
    return false;
  }
  // The camera renders over what its target holds, as it would without effects (outside its
  // viewport the target's content passes through the effects).
  FullScreenPass copy;
  copy.material = blit_;
  copy.target = scratch->scene[0];
  const bool part = camera.viewport.width > 0 && camera.viewport.height > 0;
  if ((camera.clear_flags & clear::kColor) == 0 || part) {
    copy.inputs = {{"TEXTURE_DIFFUSE", device_.GetAttachment(final_target, Attachment::Color0)}};
    if (copy.inputs[0].second) device_.DrawFullScreen(copy);
  }
  device_.ClearViewport(scratch->scene[0], camera.viewport, camera.clear_flags, camera.clear_color);
  DrawRenderables(scene, camera, scratch->scene[0]);
  copy.inputs = {{"TEXTURE_DIFFUSE", device_.GetAttachment(scratch->scene[0], Attachment::Color0)}};
  copy.target = scratch->original;
  device_.DrawFullScreen(copy);

  RenderTargetHandle current = scratch->scene[0];
  for (size_t i = 0; i < effects.size(); ++i) {
    const bool last = i + 1 == effects.size();
    RenderTargetHandle output =
        last ? final_target : (current == scratch->scene[0] ? scratch->scene[1] : scratch->scene[0]);
    effects[i]->Process(context_, scratch->original, current, output);
    current = output;
  }
  return true;
}

}  // namespace glimmora::gpu
