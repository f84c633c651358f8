/*
 * Sets material parameters that need more than a type check: a scalar held within its declared
 * range, and textures that may first have to be obtained from the input. The texture nodes resolve
 * input 3, put the result back into a copy of the inputs with WithValue, and leave the comparison
 * of declared and expected type to SetParameter. The ranged scalar checks the type itself, because
 * it needs the property's range before it can write.
 */
#include "blueprint_nodes/material/material_parameter_nodes.h"

#include <algorithm>

#include "blueprint/core/entity_creation.h"
#include "blueprint_nodes/tamrixengine/camera/post_effect_nodes.h"
#include "maths/maths.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

// Searches the declared properties by name and returns the first match. Null covers a missing
// material, a name that is not a string and a name the material does not declare, so a non-null
// result also proves that input 2 is a string.
const tamrixcore::MaterialProperty* DeclaredProperty(const value::Values& args) {
  auto material = InputAt(args, 1).asHandleOf<tamrixcore::MaterialEntity>();
  const value::Value& name = InputAt(args, 2);
  if (!material || !name.isString()) return nullptr;
  for (const auto& [slot, property] : material->DefProperties())
    if (property.GetName() == *name.asString()) return &property;
  return nullptr;
}

// The inputs with the value at argId 3 replaced.
value::Values WithValue(const value::Values& args, value::Value value) {
  // Inputs count from 1, so input 3 is element 2. A shorter list is padded first, and the caller's
  // list stays as it was.
  value::Values changed = args;
  if (changed.size() < 3) changed.resize(3);
  changed[2] = std::move(value);
  return changed;
}

// A render target is judged by its first colour attachment, any other value as a texture itself.
// No image or a released one counts as not a cube.
bool IsCube(const value::Value& texture) {
  tamrixcore::TexturePtr image;
  if (auto target = texture.asHandleOf<tamrixcore::RenderTargetEntity>())
    image = target->GetAttachment(tamrixcore::TA_COLOR_0);
  else
    image = texture.asHandleOf<tamrixcore::TextureEntity>();
  return image && !image->isReleased() &&
         image->GetTextureType() == tamrixcore::TextureEntity::VT_TEXTURECUBE;
}

}  // namespace

// Both bounds are allowed values. For a range from 0 to 1, 1.5 gives 1, -0.2 gives 0 and 0.4 is
// kept.
float ClampToRange(float value, const tamrixcore::FloatRange& range) {
  if (value > range.ceil) return range.ceil;
  if (value < range.floor) return range.floor;
  return value;
}

value::Values SetScalarValueInRange::_OnUpdate(const value::Values& args) {
  const std::optional<ValueType> declared = GetParameterType(args);
  // No declared type ends the run before anything is written; a type other than a float range ends
  // it with a warning.
  if (!declared) return {};
  if (*declared != tamrixcore::VT_FLOATRANGE) {
    errorWarning = "parameter type not matched!";
    return {};
  }
  // Looked up for its range. The material is fetched again because the search returns only the
  // property, and SetParameter needs the material.
  const tamrixcore::MaterialProperty* property = DeclaredProperty(args);
  auto material = InputAt(args, 1).asHandleOf<tamrixcore::MaterialEntity>();
  if (!property || !material) return {};
  // The value comes as a one-component vector; a plain number is taken too and kept a number.
  const value::Value& given = InputAt(args, 3);
  // The name can be dereferenced in both branches because DeclaredProperty found a match. A plain
  // number is narrowed to float before it is clamped, and a value of neither kind leaves the
  // parameter unchanged.
  if (const maths::vector1* v = given.as<maths::vector1>())
    material->SetParameter(*InputAt(args, 2).asString(),
                           value::Value(maths::vector1{ClampToRange(v->x, property->GetFloatRange())}));
  else if (std::optional<double> n = given.asNumber())
    material->SetParameter(*InputAt(args, 2).asString(),
                           value::Num(ClampToRange(static_cast<float>(*n), property->GetFloatRange())));
  return {};
}

value::Values SetTexture2D::_OnUpdate(const value::Values& args) {
  // The resolved texture replaces the raw input, which may be a path, so that SetParameter
  // receives the texture. An absent result ends the run with the parameter untouched.
  const value::Value texture = Texture2DInput(*this, InputAt(args, 3));
  if (texture.isAbsent()) return {};
  const value::Values given = WithValue(args, texture);
  SetParameter(given, GetParameterType(given), tamrixcore::VT_TEXTURE2D);
  return {};
}

value::Values SetTextureCube::_OnUpdate(const value::Values& args) {
  value::Value texture = InputAt(args, 3);
  if (texture.isNil()) {
    errorWarning = "nil input texture";
    return {};
  }
  // Text is turned into a texture before the cube test, so a path and a ready texture have to pass
  // the same check.
  if (texture.isString()) texture = CreateTexture(OwnRuntime().Get<corelib::IFileSystem>(), texture, {});
  if (!IsCube(texture)) {
    errorWarning = "input texture isnt TEXTURE CUBE";
    return {};
  }
  const value::Values given = WithValue(args, texture);
  SetParameter(given, GetParameterType(given), tamrixcore::VT_TEXTURECUBE);
  return {};
}

}  // namespace glimmora::blueprint
