#pragma once
// The typed post-effect parameter nodes: each offers, for its "ParaName" combo, only the parameters
// whose value is of its kind (a boolean, a number, a string, a texture, one of the vectors), and
// otherwise reads or writes as its template does. "SetPostEffectTexture2D" makes a texture from a
// path it is given and refuses anything that is not a 2D texture or a render target drawing into one.
#include "blueprint/templates/value_templates.h"
#include "platform/corelib/file_system_fwd.h"
#include "value/value.h"

namespace glimmora::blueprint {

// The value kinds of the typed nodes.
enum class ParameterKind { Boolean, Number, String, Texture2D, Vector1, Vector2, Vector3, Vector4 };

// Whether a parameter value is of the kind: a boolean; a number (a whole number included, a vector1
// not); a string; an engine object of exactly TextureEntity; exactly that vector.
bool IsOfKind(ParameterKind kind, const value::Value& value);

template <ParameterKind Kind>
class TypedPostEffectGetter : public GetPostEffectValue {
 public:
  bool _IsRightType(const value::Value& value) const override { return IsOfKind(Kind, value); }
};

template <ParameterKind Kind>
class TypedPostEffectSetter : public SetPostEffectValue {
 public:
  bool _IsRightType(const value::Value& value) const override { return IsOfKind(Kind, value); }
};

class SetPostEffectTexture2D : public TypedPostEffectSetter<ParameterKind::Texture2D> {
 public:
  value::Values _OnUpdate(const value::Values& args) override;
};

// The 2D-texture test shared with the material nodes: null when `texture` is a 2D texture, or a
// render target whose colour attachment 0 is one; else the warning to show ("input texture isnt
// TEXTURE 2D(fbo)" or "(tex)").
const char* NotATexture2D(const value::Value& texture);

// The 2D texture a texture input gives: the value, or for a string the entity TextureFromText makes.
// Absent, with the node's warning set ("nil input texture" or NotATexture2D's), when there is none.
value::Value Texture2DInput(BlueNode& node, const value::Value& given);

// A texture entity made from a path or a device texture name as given (not resolved): kind from the
// lower-cased suffix, "refs" for a device texture name. Null for anything that is not a string.
value::Value TextureFromText(corelib::IFileSystem& files, const value::Value& text);

}  // namespace glimmora::blueprint
