// The editor's side of a scene: its default render target, the physics debug mesh switch and the
// editor camera.
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"

namespace glimmora::tamrixcore {

bool Scene::CreateDefaultRenderTarget(const maths::vector2& size) {
  if (isReleased()) return false;
  // Written as a negated test so that a NaN size is refused too: NaN > 0 is false, which makes the
  // whole condition true.
  if (!(size.x > 0.0f && size.y > 0.0f)) {
    corelib::ILogSystem::Instance().Error("CreateDefaultRenderTarget: the size must not be empty");
    return false;
  }
  // The new target is completed in a local first. Only when CreateResource succeeds is the earlier
  // one released and replaced, so a failure at any point leaves defaultTarget_ as it was.
  auto target = std::make_shared<RenderTargetEntity>();
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, size.x, size.y), size));
  target->PushMetadata(std::make_shared<ColorRenderBufferMetadata>(size));
  target->PushMetadata(std::make_shared<DepthRenderBufferMetadata>(size, 24, 8));
  target->SetJobType(JT_SYNCHRONOUS);
  if (!target->CreateResource()) return false;
  if (defaultTarget_) defaultTarget_->Release();
  defaultTarget_ = std::move(target);
  return true;
}

void Scene::SetEditorCamera(const std::shared_ptr<CameraComponent>& camera) {
  // A camera without a host node counts as foreign, and the node is tested before its scene is
  // asked for.
  const bool ours = camera && !camera->isReleased() && camera->GetHostNode() &&
                    camera->GetHostNode()->GetHostScene().get() == this;
  editorCamera_ = ours ? camera : nullptr;
}

std::shared_ptr<CameraComponent> Scene::GetEditorCamera() const {
  // The camera is held weakly, so both an expired pointer and a camera that is released but still
  // held elsewhere give null.
  auto camera = editorCamera_.lock();
  return camera && !camera->isReleased() ? camera : nullptr;
}

}  // namespace glimmora::tamrixcore
