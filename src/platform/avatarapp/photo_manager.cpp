/*
 * Takes a still photo by drawing one extra camera into an offscreen target, then reads that target
 * back on request. TakePhoto checks the size, finds the scene's main camera, prepares the photo
 * camera and a new target, and draws with the other active cameras switched off. The target is
 * kept between calls and is what GetTextureStream reads, so a photo has to succeed before there is
 * a stream. The photo camera's node is kept as well and reused by later photos.
 */
#include "platform/avatarapp/photo_manager.h"

#include <vector>

#include "blueprint_nodes/user/texture_stream.h"
#include "core/logging.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"

namespace glimmora::avatarapp {
namespace {

// Accepts a number only if it is whole and within 1 to kLargestSide. The range is tested before
// the cast, so large values never reach it. For 512.5 the cast gives 512, which differs from
// 512.5, so the result is empty; 512 passes.
std::optional<std::int64_t> Side(const value::Value& v) {
  const std::optional<double> n = v.asNumber();
  if (!n || *n < 1 || *n > VtuberPhotoManager::kLargestSide ||
      *n != static_cast<double>(static_cast<std::int64_t>(*n)))
    return std::nullopt;
  return static_cast<std::int64_t>(*n);
}

}  // namespace

// Returns null when the main camera has no node or its node has no scene; TakePhoto reports that
// like a missing main camera.
tamrixcore::CameraPtr VtuberPhotoManager::MakePhotoCamera(const tamrixcore::CameraComponent& main) {
  const tamrixcore::NodePtr mainNode = main.GetHostNode();
  const tamrixcore::ScenePtr scene = mainNode ? mainNode->GetHostScene() : nullptr;
  if (!scene) return nullptr;
  // The node is made once and made again only after it has been released, so repeated photos do
  // not pile up child nodes.
  if (!photoNode_ || photoNode_->isReleased()) {
    photoNode_ = scene->CreateNode(tamrixcore::CT_NODE);
    photoNode_->SetName("photo camera");
    photoNode_->CreateComponent(tamrixcore::CT_TRANSFORM);
    mainNode->AttachNode(photoNode_);
  }
  auto camera = photoNode_->GetComponentAs<tamrixcore::CameraComponent>(tamrixcore::CT_CAMERA);
  if (!camera)
    camera = std::static_pointer_cast<tamrixcore::CameraComponent>(
        photoNode_->CreateComponent(tamrixcore::CT_CAMERA));
  // Copied on every call, not just at creation, so a reused photo camera follows changes made to
  // the main camera since the last photo.
  camera->SetProjectionType(main.GetProjectionType());
  camera->SetFov(main.GetFov());
  camera->SetAspect(main.GetAspect());
  camera->SetNear(main.GetNear());
  camera->SetFar(main.GetFar());
  camera->SetOrthographicWidth(main.GetOrthographicWidth());
  camera->SetOrthographicHeight(main.GetOrthographicHeight());
  camera->SetClearColor(main.GetClearColor());
  camera->SetClearFlag(main.GetClearFlag());
  camera->SetLayerMask(main.GetLayerMask());
  camera->SetSequenceCulling(false);
  return camera;
}

bool VtuberPhotoManager::TakePhoto(const value::Value& config, const value::Value& width,
                                   const value::Value& height) {
  // Kept before any check, so it also holds the configuration of a photo that failed.
  lastConfig = config;
  const std::optional<std::int64_t> w = Side(width), h = Side(height);
  if (!w || !h || !runtime_) {
    core::ERROR("VtuberPhotoManager: TakePhoto needs a width and a height from 1 to 4096");
    return false;
  }
  const auto node = rawget("Node").asHandleOf<tamrixcore::Node>();
  const tamrixcore::ScenePtr scene = node ? node->GetHostScene() : nullptr;
  const tamrixcore::CameraPtr main = scene ? scene->GetMainCamera() : nullptr;
  const tamrixcore::CameraPtr camera = main ? MakePhotoCamera(*main) : nullptr;
  if (!camera) {
    core::ERROR("VtuberPhotoManager: the scene has no main camera to take a photo with");
    return false;
  }
  const maths::vector2 size(static_cast<float>(*w), static_cast<float>(*h));
  // Each photo gets a new target. A refused size or a missing camera returns before this point, so
  // an earlier photo's target stays readable. For 640 x 480 the first metadata gets the rectangle
  // (0, 0, 640, 480) and all three get the size (640, 480).
  target_ = std::make_shared<tamrixcore::RenderTargetEntity>();
  target_->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, size.x, size.y),
      size));
  target_->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(size));
  target_->PushMetadata(std::make_shared<tamrixcore::DepthRenderBufferMetadata>(size));
  target_->MakeTextureAttachment(tamrixcore::TA_COLOR_0);
  if (!target_->CreateResource()) {
    core::ERROR("VtuberPhotoManager: the photo's target could not be made");
    // Dropped so that GetTextureStream answers false instead of reading a target that has no
    // resource.
    target_ = nullptr;
    return false;
  }
  camera->AttachRenderTarget(target_);
  tamrixcore::Engine& engine = runtime_->Get<tamrixcore::Engine>();
  // Held back for the photo's draw: every other camera that would draw.
  std::vector<tamrixcore::CameraPtr> held;
  // Goes through every scene, not just this one, because Draw is called on the engine's framework
  // as a whole.
  for (const tamrixcore::ScenePtr& each : engine.GetSceneManager().GetAllScenes())
    for (const tamrixcore::CameraPtr& other : each->FrameLists()->cameras)
      if (other != camera && other->isActivated()) {
        other->Deactivate();
        held.push_back(other);
      }
  camera->Activate();
  engine.GetFramework().Draw();
  // Switched off before the others return, so that later ordinary frames do not draw into the
  // photo's target.
  camera->Deactivate();
  for (const tamrixcore::CameraPtr& other : held) other->Activate();
  return true;
}

// Reads the target at the time of the call. A failed read gives false, just as having no photo
// does, so a script needs one test for both.
value::Value VtuberPhotoManager::GetTextureStream() const {
  if (!target_ || !runtime_) return value::Value::boolean(false);
  tamrixcore::PixelStreamPtr stream =
      runtime_->Get<tamrixcore::Engine>().GetFramework().GetDevice().ReadAttachment(*target_,
                                                                                    tamrixcore::TA_COLOR_0);
  if (!stream) return value::Value::boolean(false);
  return value::Value(std::make_shared<blueprint::TextureStream>(std::move(stream)));
}

void VtuberPhotoManager::_OnDestroy() {
  photoNode_ = nullptr;  // it goes with the main camera's node
  target_ = nullptr;
}

}  // namespace glimmora::avatarapp
