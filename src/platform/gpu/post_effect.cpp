/*
 * Runs one effect through its life: initialise once, resize, then process each frame. Until
 * CreateResource succeeds, Resize and Process do nothing. Process watches the output through the
 * render context, and PassSceneThrough fills it when the effect began no pass there.
 */
#include "platform/gpu/post_effect.h"

#include "platform/corelib/log.h"
#include "platform/material_text/engine_materials.h"

namespace glimmora::gpu {

PostEffectEntity::PostEffectEntity(IDevice& device, std::string name, std::unique_ptr<IPostEffect> effect)
    : name_(std::move(name)), host_(device), effect_(std::move(effect)) {}

PostEffectEntity::~PostEffectEntity() {
  effect_.reset();
  // The copy material came straight from the device, not through the host, so the host's
  // destructor would not destroy it.
  if (copy_) host_.Device().DestroyMaterial(copy_);
}

bool PostEffectEntity::CreateResource(maths::vector2 size) {
  if (!effect_) {
    corelib::LogError("post effect " + name_ + ": no effect to initialise");
    return false;
  }
  if (initialised_) return true;
  std::optional<int> queue = effect_->Initialize(host_, size);
  if (!queue) {
    corelib::LogError("post effect " + name_ + " failed to initialise");
    return false;
  }
  // The effect's default replaces a number given to SetQueue before this point.
  queue_ = *queue;
  initialised_ = true;
  return true;
}

void PostEffectEntity::Resize(maths::vector2 size) {
  if (initialised_) effect_->Resizeview(size);
}

void PostEffectEntity::Process(RenderContext& context, RenderTargetHandle original, RenderTargetHandle scene,
                               RenderTargetHandle output) {
  if (!initialised_) return;
  context.WatchTarget(output);
  effect_->Process(context, original, scene, output);
  // Closes a pass the effect left open, so that a clear it still owes is issued now.
  context.EndRenderPass();
  const bool drawn = context.WatchedTargetBegun();
  context.WatchTarget({});
  // When scene and output are the same target, the picture is already there, and a copy would
  // sample the target it draws into.
  if (!drawn && scene != output) PassSceneThrough(scene, output);
}

void PostEffectEntity::PassSceneThrough(RenderTargetHandle scene, RenderTargetHandle output) {
  IDevice& device = host_.Device();
  if (!toldPassThrough_) {
    corelib::LogWarning("post effect " + name_ + " drew nothing into its output; the scene passes through");
    toldPassThrough_ = true;
  }
  if (!copy_) copy_ = device.CreateMaterialFromFile(material_text::kImageBlitForwardMaterial);
  const TextureHandle colour = device.GetAttachment(scene, Attachment::Color0);
  // A failed material leaves copy_ empty, so the next call tries again, though the warning is not
  // repeated.
  if (!copy_ || !colour) return;
  FullScreenPass copy;
  copy.material = copy_;
  copy.target = output;
  copy.inputs = {{"TEXTURE_DIFFUSE", colour}};
  device.DrawFullScreen(copy);
}

}  // namespace glimmora::gpu
