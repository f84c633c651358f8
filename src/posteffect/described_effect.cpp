/*
 * Runs a one-pass effect from its descriptor. The constructor makes one Held for each named
 * uniform, Prepare finds the slots, publishes the defaults and writes the constants, and
 * UpdateParameters reads the fields back, converts them and writes the uniforms. held_ and the
 * descriptor's uniforms are walked with the same index, which ties a uniform's state to its
 * description. The variant alternative chosen by the default stays for the life of the effect and
 * decides how the field is read.
 */
#include "posteffect/described_effect.h"

#include <memory>
#include <optional>

#include "platform/gpu/device.h"
#include "posteffect/tone/alpha_variant.h"

namespace glimmora::posteffect {
namespace {

// The visitor must compile for every alternative, hence the FieldImage branch, although Prepare
// handles images before it would call this.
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

// Keeps the value of `last`'s kind through `keep(v, read)`: `v` the number or vector of `last`, `read`
// the reading of its kind.
template <class KeepAs>
void KeepAsKind(FieldValue& last, KeepAs keep) {
  // The visitor gets the held value by reference, so `keep` changes the number or vector in place
  // and never the alternative. A FieldImage matches no branch and is left as it is.
  std::visit(
      [&keep](auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>)
          keep(v, ScalarOf);
        else if constexpr (std::is_same_v<T, maths::vector1>)
          keep(v.x, ScalarOf);
        else if constexpr (std::is_same_v<T, maths::vector2>)
          keep(v, Vector2Of);
        else if constexpr (std::is_same_v<T, maths::vector3>)
          keep(v, Vector3Of);
        else if constexpr (std::is_same_v<T, maths::vector4>)
          keep(v, Vector4Of);
        else if constexpr (std::is_same_v<T, bool>)
          keep(v, BoolOf);
      },
      last);
}

// A missing texture becomes nullopt rather than a null pointer, which is how KeptFields is told
// that the field holds another kind.
std::optional<tamrixcore::TexturePtr> TextureOf(const value::Value& field) {
  if (tamrixcore::TexturePtr texture = field.asHandleOf<tamrixcore::TextureEntity>()) return texture;
  return std::nullopt;
}

OnePassLayout WithFiles(OnePassLayout layout, const corelib::IFileSystem& files) {
  layout.files = &files;
  return layout;
}

// A one-component vector leaves as a plain float, so 0.3 held as float or as vector1 writes the
// same uniform value.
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
    : DescribedEffect(services, descriptor.layout, descriptor) {}

DescribedEffect::DescribedEffect(const EffectServices& services, const OnePassDescriptor& descriptor,
                                 const corelib::IFileSystem& files)
    : DescribedEffect(services, WithFiles(descriptor.layout, files), descriptor) {}

DescribedEffect::DescribedEffect(const EffectServices& services, const OnePassLayout& layout,
                                 const OnePassDescriptor& descriptor)
    : OnePassEffect(services, layout), descriptor_(descriptor) {
  // Unnamed entries are skipped, not kept as gaps, so the named uniforms must fill the array from
  // the front; otherwise held_[i] would no longer belong to uniforms[i].
  for (const DescribedUniform& u : descriptor.uniforms)
    if (!u.uniform.empty()) held_.emplace_back(u.initial);
}

void DescribedEffect::Prepare(EffectHost& host, maths::vector2 size) {
  const auto& uniforms = descriptor_.uniforms;
  // Slots come first because the constants below and FollowSize write through them.
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (!uniforms[i].byName) held_[i].slot = Slot(host, uniforms[i].uniform);
  if (!descriptor_.internalSlot.empty())
    host.NewParameterSlot(tamrixcore::INTERNAL, descriptor_.internalSlot);
  if (descriptor_.writesAlpha) Write(PostEffectAlphaSlot(host), 1.0f);
  for (std::size_t i = 0; i < held_.size(); ++i) {
    if (const auto* image = std::get_if<FieldImage>(&held_[i].value)) {
      // An image that cannot be loaded is logged by the host.
      tamrixcore::TexturePtr texture =
          image->path.empty() ? nullptr : host.LoadTexture(image->path, TextureLoad::Nearest());
      if (!texture && descriptor_.tellsWrongKind) texture = std::make_shared<tamrixcore::TextureEntity>();
      // Seeds the fallback that ReadTexture hands to kept_, so a field of another kind still
      // yields a texture before a good one has been taken.
      held_[i].taken = texture;
      SetField(uniforms[i].field, texture ? value::Value(texture) : value::Value());
    } else if (!uniforms[i].field.empty())
      SetField(uniforms[i].field, Stored(held_[i].value));
    else if (!uniforms[i].followsSize)
      Write(held_[i].slot, AsUniform(held_[i].value));
  }
  // Needed here as well as in Resizeview: the loop above passes over uniforms that follow the
  // size, so they would have no value until the first resize.
  FollowSize(size);
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (!uniforms[i].field.empty()) host.RegisterScriptParameter(uniforms[i].field);
}

void DescribedEffect::Resizeview(maths::vector2 size) {
  OnePassEffect::Resizeview(size);
  FollowSize(size);
}

void DescribedEffect::FollowSize(maths::vector2 size) {
  // The conversion is called without a check, so a uniform with followsSize must have one, and it
  // must accept a vector2.
  for (std::size_t i = 0; i < held_.size(); ++i)
    if (const DescribedUniform& u = descriptor_.uniforms[i]; u.followsSize)
      Write(held_[i].slot, u.convert(size));
}

void DescribedEffect::Keep(EffectHost& host, const DescribedUniform& u, const value::Value& field,
                           Held& held) {
  // `read` is the reader KeepAsKind picked for the held kind. kept_ looks the field up by name so
  // that it can log it, while Kept works silently on the value already fetched.
  KeepAsKind(held.value, [&](auto& last, auto read) {
    if (descriptor_.tellsWrongKind)
      kept_.Read(host, u.field, last, read);
    else
      Kept(field, last, read);
  });
}

tamrixcore::TexturePtr DescribedEffect::ReadTexture(EffectHost& host, const DescribedUniform& u,
                                                    const value::Value& field, Held& held) {
  // The two paths keep separate state: kept_ falls back to held.taken, while held.texture also
  // resolves image paths.
  if (descriptor_.tellsWrongKind) return kept_.Read(host, u.field, held.taken, TextureOf);
  return held.texture.Read(host, field);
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
    // Tested before any reading, so an unchanged field skips both the conversion and the write.
    // Without whenChanged, held.written is not consulted.
    if (u.whenChanged && !held.written.Changed(field)) continue;
    if (std::holds_alternative<FieldImage>(held.value)) {
      // A null texture writes nothing, leaving the uniform untouched in this pass.
      if (tamrixcore::TexturePtr texture = ReadTexture(host, u, field, held))
        WriteTexture(host, u, held, texture);
      continue;
    }
    // Afterwards held.value is usable whatever the field holds: with 0.5 held and a string in the
    // field, 0.5 stays and is written again.
    Keep(host, u, field, held);
    const gpu::UniformValue value = u.convert ? u.convert(held.value) : AsUniform(held.value);
    if (u.byName)
      host.Device().SetParameter(Material(), u.uniform, value);
    else
      Write(held.slot, value);
  }
}

}  // namespace glimmora::posteffect
