/*
 * Writes a value to a named material parameter after comparing types. Both methods take the same
 * argument list: the material at 1, the parameter name at 2 and the value at 3. GetParameterType
 * reads the type the material declares, and SetParameter writes only if the type it is given
 * equals the expected one. Texture parameters also get their slot bound and, on the sticker
 * shader, an updated aspect ratio. Problems are reported as text in errorWarning.
 */
#include "blueprint/templates/set_parameter_node.h"

#include "core/logging.h"
#include "engine/defaults/defined.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

std::string NameOf(const value::Values& args) {
  // A name that is no string is turned into text, so both methods look up the same parameter for
  // it.
  const value::Value& name = InputAt(args, 2);
  return name.asString() ? *name.asString() : value::ToText(name);
}

// Width / height of a texture or of a render target's colour attachment 0; none for anything else.
std::optional<float> AspectOf(const value::Value& image) {
  maths::vector2 size(0.0f);
  if (auto texture = image.asHandleOf<tamrixcore::TextureEntity>()) {
    size = texture->GetSize();
  } else if (auto target = image.asHandleOf<tamrixcore::RenderTargetEntity>()) {
    tamrixcore::TexturePtr colour = target->GetAttachment(tamrixcore::TA_COLOR_0);
    // Without a colour attachment the size of the target itself is used.
    size = colour ? colour->GetSize() : target->GetSize();
    core::LOG("--fboSize is---" + value::ToText(value::Value(size)));
  } else {
    return std::nullopt;
  }
  // Avoids a division by zero; a 200 by 100 image gives 2.0, one of height 0 gives no aspect.
  if (size.y == 0.0f) return std::nullopt;
  return size.x / size.y;
}

bool IsStickerQuad(runtime::Runtime& runtime, const tamrixcore::MaterialEntity& material) {
  const value::Value path = engine::defined(runtime)->rawget("htStickerShader");
  // Without a text entry for the shader path no material counts as a sticker quad.
  return path.asString() && material.GetShaderPath() == *path.asString();
}

}  // namespace

std::optional<SetParameterNode::ValueType> SetParameterNode::GetParameterType(const value::Values& args) {
  auto material = InputAt(args, 1).asHandleOf<tamrixcore::MaterialEntity>();
  if (!material || material->isReleased()) {
    errorWarning = "there is no MaterialEntity";
    return std::nullopt;
  }
  const std::string name = NameOf(args);
  const int slot = OwnRuntime().Get<tamrixcore::Engine>().GetMaterialSystem().GetParameterSlot(name);
  // The slot is looked up by name in the engine's material system, so only the property shows
  // whether this material has the parameter.
  if (const tamrixcore::MaterialProperty* property = material->GetDefProperty(slot))
    return property->GetParserType();
  errorWarning = "there isnt parameter named " + name;
  return std::nullopt;
}

void SetParameterNode::SetParameter(const value::Values& args, std::optional<ValueType> paraType,
                                    ValueType rightType) {
  // No type means the lookup failed; returning silently keeps the message GetParameterType left in
  // errorWarning.
  if (!paraType) return;
  if (*paraType != rightType) {
    errorWarning = "parameter type not matched!";
    return;
  }
  auto material = InputAt(args, 1).asHandleOf<tamrixcore::MaterialEntity>();
  if (!material) return;
  const std::string name = NameOf(args);
  const value::Value& value = InputAt(args, 3);
  material->SetParameter(name, value);
  // Other types are done after the plain write. A render target is not bound to the slot below,
  // but its size still counts for the aspect.
  if (rightType != tamrixcore::VT_TEXTURE2D) return;
  if (auto texture = value.asHandleOf<tamrixcore::TextureEntity>())
    material->SetTexture(OwnRuntime().Get<tamrixcore::Engine>().GetMaterialSystem().GetParameterSlot(name),
                         texture);
  if (!IsStickerQuad(OwnRuntime(), *material)) return;
  // Left to us: a value that is neither a texture nor a render target leaves "_TexAspect" as it was.
  if (std::optional<float> aspect = AspectOf(value))
    material->SetParameter("_TexAspect", value::Value(maths::vector1{*aspect}));
}

}  // namespace glimmora::blueprint
