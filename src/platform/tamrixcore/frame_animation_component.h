#pragma once
// FrameAnimationComponent: a list of frame-sequence animation entities (aniEntityArray, counted from
// 1 by scripts, from 0 by Play, Stop and Reset), each with its own play state and the render
// components bound to it.
//
// As a frame player it plays image sequences into texture parameters of camera post effects: the
// cameras it may feed are those on its node and below (RefreshCameraComponentNames; their node names
// in GetBindCameraComponentsNames), ResizeEntity makes that many fresh entities, each set up through
// GetAniEntity (`isloop`, `speed`, `fps`, SetFullPathManual with a folder of numbered images, played
// in the order of their file names). AttachPostEffectTexture ties a texture parameter of one post
// effect to the entity GetAniEntity handed out last: the effect at a position (from 0) among the
// camera's post effects in the order they run (ascending queue, creation order within one queue).
// SetPostEffectAttachTextureValue switches the feeding of such a parameter. A player set up so is
// stepped by its owner through UpdatePlayer (the engine's frame step passes it by), which advances
// the playing entities and writes each one's current frame into the parameters it feeds.
#include <memory>
#include <string>
#include <vector>

#include "platform/tamrixcore/animation_clock.h"
#include "platform/tamrixcore/component.h"
#include "platform/tamrixcore/content.h"
#include "value/value.h"

namespace glimmora::tamrixcore {

class CameraComponent;
class RenderComponent;
class TextureEntity;

class FrameAnimationEntity : public IContent {
  GLIMMORA_ENGINE_TYPE()
 public:
  AnimationClock& Clock() { return clock_; }
  const AnimationClock& Clock() const { return clock_; }
  AnimationState GetAnimationStatus() const { return clock_.State(); }
  std::int64_t GetCurrentFrameID() const { return clock_.CurrentFrame(); }

  // Shows the bound renders while the entity plays and hides them otherwise (the engine layer's
  // update does); with none bound, the render of the component's own node.
  bool autoShowHideRenders = false;
  // Stored: the entity plays as soon as it is read from a bundle (once it has frames).
  bool AutoPlay = false;
  void BindRenderComponent(const std::shared_ptr<RenderComponent>& render) { renders_.push_back(render); }
  std::size_t GetBindRenderComponentNum() const { return renders_.size(); }
  // The bound render at an index from 0, or null (out of range, or released).
  std::shared_ptr<RenderComponent> GetBindRenderComponent(std::int64_t index) const;

  // Frame-player set-up: read when the entity starts playing.
  bool isloop = false;
  double speed = 1.0;
  double fps = 30.0;
  // The image files of the folder at the full path `path` (".png", ".jpg", ".jpeg"), by file name.
  // `keepFrames` is accepted for the call's form; frames are loaded when shown and the last one kept.
  void SetFullPathManual(const std::string& path, bool keepFrames);
  const std::vector<std::string>& FramePaths() const { return framePaths_; }
  // The texture of the frame shown, loaded on first use; null without frames.
  std::shared_ptr<TextureEntity> CurrentTexture();

 private:
  AnimationClock clock_;
  std::vector<std::weak_ptr<RenderComponent>> renders_;
  std::vector<std::string> framePaths_;
  std::int64_t loadedFrame_ = -1;
  std::shared_ptr<TextureEntity> loaded_;
};

class FrameAnimationComponent : public IComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  explicit FrameAnimationComponent(const std::shared_ptr<Node>& host) : IComponent(CT_FRAME_PLAYER, host) {}

  std::shared_ptr<FrameAnimationEntity> AddAnimationEntity(std::int64_t frames, double frameRate);
  const std::vector<std::shared_ptr<FrameAnimationEntity>>& Entities() const { return entities_; }
  // The member aniEntityArray: a list of the entities, from 1. Setting it (a bundle's stored list)
  // makes the entities of the list the component's, in order; other values in it are passed over.
  value::Value aniEntityArray() const;
  void SetAniEntityArray(const value::Value& list);

  // Index from 0; false for one that names no entity.
  bool Play(std::int64_t index);
  bool Stop(std::int64_t index);
  bool Reset(std::int64_t index);
  void Reset();
  // Every entity from where it stands, each looping by its `isloop` (a finished one starts again).
  void PlayEntities();
  // Stops every entity where it stands.
  void StopEntities();

  void Release() override;

  // Frame player.
  void RefreshCameraComponentNames(bool withChildren);
  const std::vector<std::string>& GetBindCameraComponentsNames() const { return cameraNames_; }
  void ResizeEntity(std::int64_t count);
  // The entity at an index from 0, or null.
  std::shared_ptr<FrameAnimationEntity> GetAniEntity(std::int64_t index);
  bool AttachPostEffectTexture(std::int64_t cameraIndex, std::int64_t effectPosition,
                               const std::string& name);
  bool SetPostEffectAttachTextureValue(std::int64_t cameraIndex, std::int64_t effectPosition,
                                       const std::string& name, bool feed);
  // Starts every entity that has frames, with its `isloop`, `speed` and `fps`.
  void Play();
  void UpdatePlayer(double timespan);

  struct Attachment {
    std::shared_ptr<FrameAnimationEntity> entity;
    std::int64_t camera = 0;
    std::int64_t position = 0;
    std::string name;
    bool feed = false;
  };
  const std::vector<Attachment>& Attachments() const { return attachments_; }

 protected:
  void OnUpdate(double timespan) override;

 private:
  FrameAnimationEntity* At(std::int64_t index) const;
  void Feed(const Attachment& attachment);
  std::vector<std::shared_ptr<FrameAnimationEntity>> entities_;
  std::vector<std::weak_ptr<CameraComponent>> cameras_;
  std::vector<std::string> cameraNames_;
  std::vector<Attachment> attachments_;
  std::shared_ptr<FrameAnimationEntity> current_;
  bool ownerStepped_ = false;
};

}  // namespace glimmora::tamrixcore
