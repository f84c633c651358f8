#include "posteffect/described_effect.h"

#include "platform/gpu/device.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {
namespace {

value::Value Stored(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> value::Value {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          return value::Num(v);
        else if constexpr (std::is_same_v<T, bool>)
          return value::Bool(v);
        else if constexpr (std::is_same_v<T, FieldImage>)
          return value::Value();  // loaded by the effect's host (DescribedEffect::Prepare)
        else
          return value::Value(v);
      },
      value);
}

// Reads the field as the kind of `last`; `last` stays when the field holds another kind.
void Keep(const value::Value& field, FieldValue& last) {
  std::visit(
      [&field](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          Kept(field, v, ScalarOf);
        else if constexpr (std::is_same_v<T, maths::vector1>)
          Kept(field, v.x, ScalarOf);
        else if constexpr (std::is_same_v<T, maths::vector2>)
          Kept(field, v, Vector2Of);
        else if constexpr (std::is_same_v<T, maths::vector3>)
          Kept(field, v, Vector3Of);
        else if constexpr (std::is_same_v<T, maths::vector4>)
          Kept(field, v, Vector4Of);
        else if constexpr (std::is_same_v<T, bool>)
          Kept(field, v, BoolOf);
      },
      last);
}

gpu::UniformValue AsUniform(const FieldValue& value) {
  return std::visit(
      [](const auto& v) -> gpu::UniformValue {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, maths::vector1>)
          return v.x;
        else if constexpr (std::is_same_v<T, bool>)
          return v ? 1.0f : 0.0f;
        else if constexpr (std::is_same_v<T, FieldImage>)
          return 0.0f;  // a texture field is written as its texture (DescribedEffect::UpdateParameters)
        else
          return v;
      },
      value);
}

}  // namespace

DescribedEffect::DescribedEffect(const EffectServices& services, const OnePassDescriptor& descriptor)
    : OnePassEffect(services, descriptor.layout), descriptor_(descriptor) {
  for (const DescribedUniform& u : descriptor.uniforms)
    if (!u.uniform.empty()) held_.emplace_back(u.initial);
}

void DescribedEffect::Prepare(EffectHost& host, maths::vector2 size) {
  const auto& uniforms = descriptor_.uniforms;
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (!uniforms[i].byName) held_[i].slot = Slot(host, uniforms[i].uniform);
  if (!descriptor_.internalSlot.empty())
    host.NewParameterSlot(tamrixcore::INTERNAL, descriptor_.internalSlot);
  if (descriptor_.writesAlpha) Write(PostEffectAlphaSlot(host), 1.0f);
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (const auto* image = std::get_if<FieldImage>(&held_[i].value)) {
      tamrixcore::TexturePtr texture = host.LoadTexture(image->path, TextureLoad::Nearest());
      SetField(uniforms[i].field, texture ? value::Value(texture) : value::Value());
    } else if (!uniforms[i].field.empty())
      SetField(uniforms[i].field, Stored(held_[i].value));
    else if (!uniforms[i].followsSize)
      Write(held_[i].slot, AsUniform(held_[i].value));
  }
  FollowSize(size);
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (!uniforms[i].field.empty()) host.RegisterScriptParameter(uniforms[i].field);
}

void DescribedEffect::Resizeview(maths::vector2 size) {
  OnePassEffect::Resizeview(size);
  FollowSize(size);
}

void DescribedEffect::FollowSize(maths::vector2 size) {
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (const DescribedUniform& u = descriptor_.uniforms[i]; u.followsSize)
      Write(held_[i].slot, u.convert(size));
}

void DescribedEffect::WriteTexture(EffectHost& host, const DescribedUniform& u, const Held& held,
                                   const tamrixcore::TexturePtr& texture) {
  if (u.byName)
    host.SetParameter(Material(), u.uniform, value::Value(texture));
  else
    host.SetParameter(Material(), held.slot, value::Value(texture));
}

void DescribedEffect::UpdateParameters(EffectHost& host) {
  for (std::size_t i = 0; i < held_.size(); ++i) {
    const DescribedUniform& u = descriptor_.uniforms[i];
    Held& held = held_[i];
    if (u.field.empty()) continue;
    const value::Value field = Field(u.field);
    if (u.whenChanged && !held.written.Changed(field)) continue;
    if (std::holds_alternative<FieldImage>(held.value)) {
      if (tamrixcore::TexturePtr texture = held.texture.Read(host, field))
        WriteTexture(host, u, held, texture);
      continue;
    }
    Keep(field, held.value);
    const gpu::UniformValue value = u.convert ? u.convert(held.value) : AsUniform(held.value);
    if (u.byName)
      host.Device().SetParameter(Material(), u.uniform, value);
    else
      Write(held.slot, value);
  }
}

}  // namespace glimmora::posteffect
