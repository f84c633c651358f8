// The frame-player side of FrameAnimationComponent: image sequences played into texture parameters
// of camera post effects.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::tamrixcore {
namespace {

// The comparison is exact, dot and letter case included.
bool IsImageFile(const std::filesystem::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// Walks the tree parent first and appends to both lists together, so a camera and its node name
// share one index. With cameras on a root and on its two children, the root is 0 and the children
// are 1 and 2.
void CollectCameras(const NodePtr& node, bool withChildren,
                    std::vector<std::weak_ptr<CameraComponent>>& cameras, std::vector<std::string>& names) {
  if (!node) return;
  if (auto camera = node->GetComponentAs<CameraComponent>(CT_CAMERA)) {
    cameras.push_back(camera);
    names.push_back(node->GetName());
  }
  if (!withChildren) return;
  for (const NodePtr& child : node->GetChildrens()) CollectCameras(child, true, cameras, names);
}

}  // namespace

void FrameAnimationEntity::SetFullPathManual(const std::string& path, bool) {
  framePaths_.clear();
  // The loaded texture is remembered by frame number alone, so without this reset frame 0 of a new
  // folder would show the old folder's image.
  loadedFrame_ = -1;
  loaded_.reset();
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty listing instead of an
  // exception, and the entity ends up with no frames.
  for (const auto& entry : std::filesystem::directory_iterator(path, error))
    if (entry.is_regular_file(error) && IsImageFile(entry.path()))
      framePaths_.push_back(entry.path().string());
  // The order is by characters, not by number: "f10.png" comes before "f2.png", so numbered files
  // need leading zeros.
  std::sort(framePaths_.begin(), framePaths_.end());
  clock_.SetFrames(static_cast<std::int64_t>(framePaths_.size()), fps);
}

std::shared_ptr<TextureEntity> FrameAnimationEntity::CurrentTexture() {
  if (framePaths_.empty()) return nullptr;
  const std::int64_t frame =
      std::clamp<std::int64_t>(clock_.CurrentFrame(), 0, static_cast<std::int64_t>(framePaths_.size()) - 1);
  // Repeated calls on the same frame share one texture; moving to another frame loads its file and
  // replaces the kept one.
  if (frame == loadedFrame_ && loaded_) return loaded_;
  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureFileMetadata>(TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_EDGE,
                                                              TW_CLAMP_TO_EDGE, TF_LINEAR, TF_LINEAR,
                                                              framePaths_[static_cast<std::size_t>(frame)]));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  loaded_ = texture;
  loadedFrame_ = frame;
  return loaded_;
}

// Attachments store positions in this list, so call this before AttachPostEffectTexture.
void FrameAnimationComponent::RefreshCameraComponentNames(bool withChildren) {
  cameras_.clear();
  cameraNames_.clear();
  CollectCameras(GetHostNode(), withChildren, cameras_, cameraNames_);
}

// Starts afresh: old entities are released, and the attachments and the current entity that refer
// to them are dropped. The camera list stays. A count of zero or less leaves no entities.
void FrameAnimationComponent::ResizeEntity(std::int64_t count) {
  for (const auto& entity : entities_) entity->Release();
  entities_.clear();
  attachments_.clear();
  current_.reset();
  // From here on OnUpdate leaves the clocks alone and UpdatePlayer moves them.
  ownerStepped_ = true;
  for (std::int64_t i = 0; i < count; ++i) entities_.push_back(std::make_shared<FrameAnimationEntity>());
}

std::shared_ptr<FrameAnimationEntity> FrameAnimationComponent::GetAniEntity(std::int64_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entities_.size()) return nullptr;
  // Besides returning the entity, this selects it for the AttachPostEffectTexture calls that
  // follow; a bad index keeps the earlier selection.
  current_ = entities_[static_cast<std::size_t>(index)];
  return current_;
}

// Needs a prior GetAniEntity and a camera index from the refreshed list. The effect position is
// not checked here but in Feed, when the effects are looked up.
bool FrameAnimationComponent::AttachPostEffectTexture(std::int64_t cameraIndex, std::int64_t effectPosition,
                                                      const std::string& name) {
  if (!current_ || cameraIndex < 0 || static_cast<std::size_t>(cameraIndex) >= cameras_.size()) return false;
  // Feeding starts switched off, so nothing is written until SetPostEffectAttachTextureValue turns
  // it on.
  attachments_.push_back({current_, cameraIndex, effectPosition, name, false});
  return true;
}

bool FrameAnimationComponent::SetPostEffectAttachTextureValue(std::int64_t cameraIndex,
                                                              std::int64_t effectPosition,
                                                              const std::string& name, bool feed) {
  bool found = false;
  // The loop goes on after a match, so attachments with the same camera, position and name are
  // switched together.
  for (Attachment& attachment : attachments_)
    if (attachment.camera == cameraIndex && attachment.position == effectPosition &&
        attachment.name == name) {
      attachment.feed = feed;
      found = true;
    }
  return found;
}

void FrameAnimationComponent::Play() {
  for (const auto& entity : entities_) {
    AnimationClock& clock = entity->Clock();
    // Frame count and rate are set again because fps may have changed since SetFullPathManual. An
    // entity without image paths gets 0 frames and is not started.
    clock.SetFrames(static_cast<std::int64_t>(entity->FramePaths().size()), entity->fps);
    clock.Loop = entity->isloop;
    clock.Speed = entity->speed;
    if (clock.Frames() > 0) clock.Play();
  }
}

// Clocks move before feeding, so the parameters receive the frame reached in this step. Feeding
// asks only that the entity is not in AS_STOP, which is wider than the playing state needed to
// advance.
void FrameAnimationComponent::UpdatePlayer(double timespan) {
  for (const auto& entity : entities_)
    if (entity->GetAnimationStatus() == AS_PLAYING) entity->Clock().Advance(timespan);
  for (const Attachment& attachment : attachments_)
    if (attachment.feed && attachment.entity->GetAnimationStatus() != AS_STOP) Feed(attachment);
}

void FrameAnimationComponent::Feed(const Attachment& attachment) {
  const std::shared_ptr<CameraComponent> camera =
      cameras_[static_cast<std::size_t>(attachment.camera)].lock();
  if (!camera) return;
  std::vector<PostEffectPtr> running = camera->PostEffects();
  // Sorts a copy, leaving the camera's own list as it is; equal queues keep their order. Effects
  // with queues 20, 10, 20 run as second, first, third, so position 1 means the first one.
  std::stable_sort(running.begin(), running.end(),
                   [](const PostEffectPtr& a, const PostEffectPtr& b) { return a->Queue() < b->Queue(); });
  // A position with no effect at present is passed over and tried again on the next update.
  if (attachment.position < 0 || static_cast<std::size_t>(attachment.position) >= running.size()) return;
  // Without a texture the parameter keeps its last value.
  if (std::shared_ptr<TextureEntity> texture = attachment.entity->CurrentTexture())
    running[static_cast<std::size_t>(attachment.position)]->SetParameter(attachment.name,
                                                                         value::Value(texture));
}

}  // namespace glimmora::tamrixcore
