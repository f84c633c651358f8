/*
 * Gives each scene one shared off-screen target for the eye mask, with a camera node of its own
 * that draws into it. Of looks the scene up in a map kept per runtime and calls Make only when no
 * live target is found. The map holds weak pointers, so the callers own the target, and its
 * destructor removes the camera node when the last of them lets go.
 */
#include "beauty/lenses/lens_mask_target.h"

#include <map>

#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "runtime/runtime.h"

namespace glimmora::beauty {
namespace {

using Targets = std::map<const tamrixcore::Scene*, std::weak_ptr<LensMaskTarget>>;

Targets& TargetsOf(runtime::Runtime& runtime) {
  // Only the address of this static matters: it is the same at every call, so one runtime always
  // gives back the same map.
  static const char key = 0;
  return runtime.Local<Targets>(&key, [] { return Targets{}; });
}

}  // namespace

std::shared_ptr<LensMaskTarget> LensMaskTarget::Of(runtime::Runtime& runtime,
                                                   const tamrixcore::ScenePtr& scene) {
  if (!scene) return nullptr;
  Targets& targets = TargetsOf(runtime);
  std::weak_ptr<LensMaskTarget>& slot = targets[scene.get()];
  // The map key is a bare address, which a new scene may reuse after an old one is destroyed.
  // Comparing the target's own scene pointer stops the new scene from getting the old one's
  // target.
  if (auto held = slot.lock(); held && held->scene_.lock() == scene) return held;
  std::shared_ptr<LensMaskTarget> made(new LensMaskTarget());
  if (!made->Make(runtime, scene)) return nullptr;
  // The slot is filled only after Make succeeds, so a failed attempt leaves it without a live
  // target and the next call tries again.
  slot = made;
  return made;
}

bool LensMaskTarget::Make(runtime::Runtime& runtime, const tamrixcore::ScenePtr& scene) {
  const maths::vector2 size = runtime.Get<tamrixcore::Engine>().GetFramework().GetResolution();
  target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
  target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target_->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  target_->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  const tamrixcore::TexturePtr colour =
      target_->CreateResource() ? target_->GetAttachment(tamrixcore::TA_COLOR_0) : nullptr;
  if (!colour) {
    core::ERROR("CosmeticContactLensesMask: the eye mask target could not be made; lenses draw unmasked");
    target_.reset();
    return false;
  }
  camera_ = scene->CreateNode(tamrixcore::CT_NODE);
  camera_->SetName("CosmeticContactLensesMaskCamera");
  auto camera =
      std::dynamic_pointer_cast<tamrixcore::CameraComponent>(camera_->CreateComponent(tamrixcore::CT_CAMERA));
  if (!camera) return false;
  camera->SetSequence(kLensMaskSequence);
  // Take puts this same resource type on the mask's render, so the two must be changed together.
  camera->SetResourceType(kLensMaskResourceType);
  camera->FixedResolution(size);
  camera->CreatePerspectiveProjection(0.1f, 100.0f);
  camera->LookAt({0, 0, 1}, {0, 0, 0}, {0, 1, 0});
  camera->Recalculate();
  camera->SetClearColor(maths::Color{0, 0, 0, 1});
  camera->AttachRenderTarget(target_);
  camera->Activate();
  engine::DeviceResource::PushDeviceResource(kLensMaskTextureName, value::Value(colour));
  scene_ = scene;
  return true;
}

void LensMaskTarget::Take(tamrixcore::Node& maskNode) const {
  if (auto render = maskNode.GetComponentAs<tamrixcore::RenderComponent>(tamrixcore::CT_RENDER))
    render->SetResourceType(kLensMaskResourceType);
}

// The scene is held weakly, so a target never keeps it alive; if the scene is already gone there
// is no node left to delete.
LensMaskTarget::~LensMaskTarget() {
  if (const tamrixcore::ScenePtr scene = scene_.lock(); scene && camera_) scene->DeleteNode(camera_);
}

}  // namespace glimmora::beauty
