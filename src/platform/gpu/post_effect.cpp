#include "platform/gpu/post_effect.h"

#include "platform/corelib/log.h"

namespace glimmora::gpu {

PostEffectEntity::PostEffectEntity(IDevice& device, std::string name, std::unique_ptr<IPostEffect> effect)
    : name_(std::move(name)), host_(device), effect_(std::move(effect)) {}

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
  effect_->Process(context, original, scene, output);
  context.EndRenderPass();
}

}  // namespace glimmora::gpu
