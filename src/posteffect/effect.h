#pragma once
// The base of the library's post effects: one object per post-effect entity, following the effect
// protocol. Initialize(host, size) creates what the effect draws with, sets the defaults of its
// fields, registers the ones it publishes and answers its default queue number (kept in a field
// `Queue`, `queue` or `order`); Resizeview(size) follows a new render size; Process(context,
// Original, Scene, Output) reads Scene (and may read or draw Original) and fills Output.
//
// Fields are the entity's values by name (tamrixcore::PostEffectEntity::Fields): whatever a caller
// writes by name lands there in the kind it was written, registered or not, and the effect reads it
// at its next Process; an effect reads each field as one fixed kind and keeps its last good value
// when a field holds another.
#include <optional>
#include <string_view>

#include "platform/gpu/post_effect.h"
#include "platform/gpu_engine/engine_resources.h"
#include "platform/tamrixcore/material_system.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "posteffect/effect_host.h"
#include "value/value.h"

namespace glimmora::posteffect {

// What an effect that reads Scene alone and fills Output in its last pass says of itself (each
// library effect says what it does; one that says nothing keeps a copy of Original of its own).
inline constexpr gpu::EffectAccess kSceneOnly{
    .reads_original = false, .writes_original = false, .reads_output = false};

// What every library effect is made with.
struct EffectServices {
  tamrixcore::PostEffectEntity& entity;
  gpu_engine::EngineResources& resources;
  tamrixcore::IMaterialSystem& materials;
};

class Effect : public gpu::IPostEffect {
 public:
  explicit Effect(const EffectServices& services) : services_(services) {}

  // The protocol's operations on the library's host.
  virtual std::optional<int> Initialize(EffectHost& host, maths::vector2 size) = 0;
  void Resizeview(maths::vector2 size) override { (void)size; }
  void Process(gpu::RenderContext& context, gpu::RenderTargetHandle original, gpu::RenderTargetHandle scene,
               gpu::RenderTargetHandle output) override = 0;

 protected:
  value::Value Field(std::string_view name) const { return services_.entity.GetParameter(name); }
  void SetField(std::string_view name, const value::Value& value) {
    services_.entity.SetParameter(name, value);
  }
  // Writes the field only while it holds nothing (a value written before Initialize stays).
  void SetDefault(std::string_view name, const value::Value& value) {
    if (Field(name).isNil()) SetField(name, value);
  }
  // The host made in Initialize (valid from then on, for the life of the entity).
  EffectHost& Host() { return *host_; }

 private:
  std::optional<int> Initialize(gpu::PostEffectHost& host, maths::vector2 size) final;

  EffectServices services_;
  std::optional<EffectHost> host_;
};

// An effect that reads Scene alone and fills Output in its last pass.
class SceneEffect : public Effect {
 public:
  using Effect::Effect;
  gpu::EffectAccess Access() const override { return kSceneOnly; }
};

// A scalar field: a one-component vector or a plain number; nothing for any other kind.
std::optional<float> ScalarOf(const value::Value& value);
// A two-, three- or four-component field; nothing for any other kind.
std::optional<maths::vector2> Vector2Of(const value::Value& value);
std::optional<maths::vector3> Vector3Of(const value::Value& value);
std::optional<maths::vector4> Vector4Of(const value::Value& value);
// A boolean field; nothing for any other kind.
std::optional<bool> BoolOf(const value::Value& value);

}  // namespace glimmora::posteffect
