/*
 * Lets effect nodes drive engine objects through abstract interfaces; the calls pass straight
 * through, except that the model's animation state is translated. The wrappers add no state of
 * their own. The two node wrappers share ownership of their node with whoever else holds it, while
 * the sound wrapper contains its player.
 */
#pragma once
// The engine objects a person's head models load, as the effect node library drives them: a model
// node, a particle node and a sound player, each behind the library's resource interface.
#include <memory>

#include "behaviortree/effect/resources.h"
#include "render/model/model_node.h"
#include "render/nodes/particle_node.h"
#include "sound/soundplayer.h"

namespace glimmora::minigame {

// The constructor takes the node unchecked and the calls dereference it, so the pointer must not
// be null.
class ModelResource : public behaviortree::effect::EffectModel {
 public:
  explicit ModelResource(std::shared_ptr<render::ModelNode> model) : model_(std::move(model)) {}
  // headmodels uses this to hand the node to a physics set and to destroy it in Clear.
  const std::shared_ptr<render::ModelNode>& Node() const { return model_; }

  void SetLocalTransform(const maths::vector3& position, const maths::Quaternion& rotation,
                         const maths::vector3& scale) override;
  void SetShow(bool show) override { model_->SetShow(show); }
  void SetLoop(bool loop) override { model_->SetLoop(loop); }
  void SetAnimationInterval(double frameBegin, double frameEnd) override {
    model_->SetAnimationInterval(frameBegin, frameEnd);
  }
  void Reset(std::optional<double> frame) override { model_->Reset(frame); }
  void Play() override { model_->Play(); }
  void Stop() override { model_->Stop(); }
  behaviortree::effect::AnimationState UpdateAnimation(double seconds) override;

 private:
  std::shared_ptr<render::ModelNode> model_;
};

class EmitterResource : public behaviortree::effect::Emitter {
 public:
  explicit EmitterResource(std::shared_ptr<render::ParticleNode> node) : node_(std::move(node)) {}
  const std::shared_ptr<render::ParticleNode>& Node() const { return node_; }

  void SetLocalPosition(const maths::vector3& position) override { node_->SetLocalPosition(position); }
  void Update(double seconds) override { node_->Update(seconds); }
  void AsyncUpdate(double seconds) override { node_->AsyncUpdate(seconds); }
  void SetShow(bool show) override { node_->SetShow(show); }
  void Reset() override { node_->Reset(); }
  void SetParamMultipiler(const std::string& name, double multiplier) override {
    node_->SetParamMultipiler(name, multiplier);
  }
  // This and GlobalScale return references to the node's own members, so a write through them
  // bypasses SetGlobalOffset and SetGlobalScale, and the reference must not outlive the node.
  maths::vector3& GlobalOffset() override { return node_->globaloffset; }
  maths::vector3& GlobalScale() override { return node_->globalscale; }
  void SetGlobalOffset(const maths::vector3& offset) override { node_->SetGlobalOffset(offset); }
  void SetGlobalScale(const maths::vector3& scale) override { node_->SetGlobalScale(scale); }

 private:
  std::shared_ptr<render::ParticleNode> node_;
};

// The player lives inside the wrapper and ends with it, so a handle must be kept for as long as
// the sound is needed.
class SoundResource : public behaviortree::effect::EffectSound {
 public:
  // Loading is not among the overrides here, so headmodels::LoadSound reaches the player through
  // this to give it a file.
  sound::soundplayer& Player() { return player_; }

  void PlaySound(int loop) override { player_.PlaySound(loop); }
  void StopSound() override { player_.StopSound(); }
  bool isPlaying() override { return player_.isPlaying(); }

 private:
  sound::soundplayer player_;
};

}  // namespace glimmora::minigame
