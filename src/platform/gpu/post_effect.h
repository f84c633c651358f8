#pragma once
// A post effect and the entity that runs it on a camera. The effect is what a script module yields
// (the engine adapts script objects to this interface); the entity owns the effect, its host and
// everything made through the host, its queue number and its active flag. A frame in which the
// effect begins no pass into its Output shows Scene there (copied, and said once in the log), so an
// undrawn Output never shows black or an old frame.
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/post_effect_host.h"
#include "platform/gpu/render_context.h"

namespace glimmora::gpu {

// What an effect does with the targets of Process beyond reading Scene and filling Output, so the
// frame draws only the passes that matter: Original is copied apart only for effects that draw into
// it, kept (no copy) for effects that read it, and left alone otherwise; an effect that reads its
// Output back (several passes into it) is given an Output it can sample, and the frame copies that
// into the camera's target when the target cannot be sampled (a host's frame buffer). An effect that
// says nothing is taken to read and draw into Original and to fill Output in one pass.
struct EffectAccess {
  bool reads_original = true;
  bool writes_original = true;
  bool reads_output = false;
  friend bool operator==(const EffectAccess&, const EffectAccess&) = default;
};

class IPostEffect {
 public:
  virtual ~IPostEffect() = default;
  // Asked before every Process: the answer may follow the effect's fields.
  virtual EffectAccess Access() const { return {}; }
  // Creates the effect's resources; answers its default queue number, nothing when it fails.
  virtual std::optional<int> Initialize(PostEffectHost& host, maths::vector2 size) = 0;
  virtual void Resizeview(maths::vector2 /*size*/) {}
  // Reads `scene` (and may read or draw `original`), fills `output` completely.
  virtual void Process(RenderContext& context, RenderTargetHandle original, RenderTargetHandle scene,
                       RenderTargetHandle output) = 0;
};

class PostEffectEntity {
 public:
  PostEffectEntity(IDevice& device, std::string name, std::unique_ptr<IPostEffect> effect);
  ~PostEffectEntity();
  PostEffectEntity(const PostEffectEntity&) = delete;
  PostEffectEntity& operator=(const PostEffectEntity&) = delete;

  // Runs Initialize with the camera's render size; true once the effect is initialised.
  bool CreateResource(maths::vector2 size);
  bool IsInitialised() const { return initialised_; }

  void Enable() { active_ = true; }
  void Disable() { active_ = false; }
  bool Active() const { return active_; }
  void SetQueue(int queue) { queue_ = queue; }
  int Queue() const { return queue_; }
  const std::string& Name() const { return name_; }

  PostEffectHost& Host() { return host_; }
  IPostEffect* Effect() { return effect_.get(); }

  // Called by the frame: the render size changed; the next chain step.
  void Resize(maths::vector2 size);
  EffectAccess Access() const { return initialised_ && effect_ ? effect_->Access() : EffectAccess{}; }
  void Process(RenderContext& context, RenderTargetHandle original, RenderTargetHandle scene,
               RenderTargetHandle output);

 private:
  void PassSceneThrough(RenderTargetHandle scene, RenderTargetHandle output);

  std::string name_;
  PostEffectHost host_;  // destroyed after the effect, so the effect never outlives its resources
  std::unique_ptr<IPostEffect> effect_;
  bool initialised_ = false;
  bool active_ = true;
  int queue_ = 0;
  MaterialHandle copy_;  // made on the first frame that passes Scene through
  bool toldPassThrough_ = false;
};

}  // namespace glimmora::gpu
