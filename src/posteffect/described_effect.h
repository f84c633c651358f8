#pragma once
// A one-pass effect that is a material and a few uniforms, described as data rather than as a class
// of its own: the layout of its pass (posteffect/tone/one_pass_effect.h) and its uniforms, each with
// the kind and default of the value it takes. A uniform follows a published field: the field is set
// to the default and registered at Initialize, read as the default's kind (keeping its last good value
// when it holds another) and written, through the uniform's conversion, at the end of Initialize and
// in every Process. A uniform with no field is a constant written once at Initialize, or, when it
// follows the view size, the conversion of the size, written at Initialize and at every Resizeview.
// A descriptor with `tellsWrongKind` says so once in the log when a field holds another kind.
#include <array>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/corelib/file_system_fwd.h"
#include "posteffect/kept_fields.h"
#include "posteffect/texture_field.h"
#include "posteffect/tone/last_value.h"
#include "posteffect/tone/one_pass_effect.h"

namespace glimmora::posteffect {

// A texture field's default: the image loaded (nearest, clamped) at Initialize. The field takes a
// texture or the path of an image (posteffect/texture_field.h); the uniform is written only while the
// field stands for a texture. Under `tellsWrongKind` the field takes a texture alone (a path is
// another kind) and starts as an empty texture entity (transparent black) when there is no image or
// it cannot be loaded; the uniform is then written at every draw, with the texture taken last.
struct FieldImage {
  std::string_view path = {};
};

// A field's kind and value: a plain number (float), a one-component vector, a vector, a switch or a
// texture.
using FieldValue =
    std::variant<float, maths::vector1, maths::vector2, maths::vector3, maths::vector4, bool, FieldImage>;

// How a field's value reaches its uniform (none: a number or vector as it is, a switch as 1 or 0).
using UniformConversion = gpu::UniformValue (*)(const FieldValue& value);

struct DescribedUniform {
  std::string_view uniform;  // empty: the end of the descriptor's uniforms
  FieldValue initial = 0.0f;
  std::string_view field = {};
  UniformConversion convert = nullptr;
  bool byName = false;       // written by its name at every draw, no slot kept
  bool whenChanged = false;  // written only when the field holds another value than at its last write
  bool followsSize = false;  // no field: the conversion of the view size (a two-component vector)
};

struct OnePassDescriptor {
  OnePassLayout layout;
  std::array<DescribedUniform, 9> uniforms = {};
  bool writesAlpha = false;            // POST_EFFECT_ALPHA 1.0 (its AlphaVariant writes 0.0)
  std::string_view internalSlot = {};  // a slot the material keeps for itself, never written
  // A field that holds another kind keeps the value taken last and is logged once (KeptFields);
  // otherwise it keeps the value taken last without a word.
  bool tellsWrongKind = false;
};

// The number of a plain-number or one-component field, or the vector of a vector field.
template <class T>
T FieldAs(const FieldValue& value) {
  if constexpr (std::is_same_v<T, float>) {
    if (const auto* one = std::get_if<maths::vector1>(&value)) return one->x;
  }
  return std::get<T>(value);
}

// A conversion of a field's value by a function of its number or vector (Through<Percent>).
template <class R, class A>
A ArgumentOf(R (*)(A));
template <auto F>
gpu::UniformValue Through(const FieldValue& value) {
  return F(FieldAs<std::remove_cvref_t<decltype(ArgumentOf(F))>>(value));
}

class DescribedEffect : public OnePassEffect {
 public:
  // The descriptor outlives the effect (the library's descriptors are constants).
  DescribedEffect(const EffectServices& services, const OnePassDescriptor& descriptor);
  // The layout's material path resolved with the file service's PathAssembly before it is made.
  DescribedEffect(const EffectServices& services, const OnePassDescriptor& descriptor,
                  const corelib::IFileSystem& files);
  void Resizeview(maths::vector2 size) override;

 protected:
  void Prepare(EffectHost& host, maths::vector2 size) override;
  void UpdateParameters(EffectHost& host) override;

 private:
  DescribedEffect(const EffectServices& services, const OnePassLayout& layout,
                  const OnePassDescriptor& descriptor);
  // Writes each uniform that follows the view size.
  void FollowSize(maths::vector2 size);

  struct Held {
    explicit Held(const FieldValue& initial) : value(initial) {}
    FieldValue value;
    int slot = 0;
    LastValue written;
    TextureField texture;
    tamrixcore::TexturePtr taken;  // under tellsWrongKind: the texture taken last
  };

  // The field's number or vector, kept in `held` (the last good value when it holds another kind).
  void Keep(EffectHost& host, const DescribedUniform& u, const value::Value& field, Held& held);
  // The texture the field stands for (none: nothing to write).
  tamrixcore::TexturePtr ReadTexture(EffectHost& host, const DescribedUniform& u, const value::Value& field,
                                     Held& held);
  void WriteTexture(EffectHost& host, const DescribedUniform& u, const Held& held,
                    const tamrixcore::TexturePtr& texture);

  const OnePassDescriptor& descriptor_;
  std::vector<Held> held_;  // one a uniform of the descriptor
  KeptFields kept_;
};

}  // namespace glimmora::posteffect
