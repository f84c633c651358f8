/*
 * Decides which values fit a post-effect parameter kind and prepares texture inputs for use. A
 * texture input passes through Texture2DInput, which makes an entity from a string and then has
 * NotATexture2D test the result, whatever its source. SetPostEffectTexture2D writes the parameter
 * only after that test succeeds; on failure the reason stays in the node's errorWarning.
 */
#include "blueprint_nodes/tamrixengine/camera/post_effect_nodes.h"

#include "blueprint/utility/blue_utility.h"
#include "maths/maths.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {

bool IsOfKind(ParameterKind kind, const value::Value& value) {
  switch (kind) {
    case ParameterKind::Boolean:
      return value.isBoolean();
    case ParameterKind::Number:
      return value.isNumeric();
    case ParameterKind::String:
      return value.isString();
    // The type is compared by identity, so a render target does not count as a texture parameter,
    // although NotATexture2D accepts one as an input.
    case ParameterKind::Texture2D: {
      const value::NativePtr handle = value.asHandle();
      return handle && handle->RTTI() == &tamrixcore::TextureEntity::Type();
    }
    case ParameterKind::Vector1:
      return value.as<maths::vector1>() != nullptr;
    case ParameterKind::Vector2:
      return value.as<maths::vector2>() != nullptr;
    case ParameterKind::Vector3:
      return value.as<maths::vector3>() != nullptr;
    case ParameterKind::Vector4:
      return value.as<maths::vector4>() != nullptr;
  }
  // Reached only for a value outside the enumerators, since each case above returns.
  return false;
}

const char* NotATexture2D(const value::Value& texture) {
  // A render target is judged by its colour attachment, so it is tried before the plain texture
  // test. One with no attachment 0 gets the "(fbo)" warning.
  if (auto target = texture.asHandleOf<tamrixcore::RenderTargetEntity>()) {
    tamrixcore::TexturePtr colour = target->GetAttachment(tamrixcore::TA_COLOR_0);
    return colour && colour->GetTextureType() == tamrixcore::TT_TEXTURE2D
               ? nullptr
               : "input texture isnt TEXTURE 2D(fbo)";
  }
  auto plain = texture.asHandleOf<tamrixcore::TextureEntity>();
  return plain && !plain->isReleased() && plain->GetTextureType() == tamrixcore::TT_TEXTURE2D
             ? nullptr
             : "input texture isnt TEXTURE 2D(tex)";
}

value::Value TextureFromText(corelib::IFileSystem& files, const value::Value& text) {
  const std::string* path = text.asString();
  if (!path) return {};
  return value::Value(BlueUtility::CreateEntity(files, *path, BlueUtility::ExtensionOf(*path)));
}

value::Value Texture2DInput(BlueNode& node, const value::Value& given) {
  if (given.isNil()) {
    node.errorWarning = "nil input texture";
    return {};
  }
  // Text is turned into an entity first, so a path that yields no usable 2D texture is refused by
  // the same test as a linked object.
  value::Value texture =
      given.isString() ? TextureFromText(node.OwnRuntime().Get<corelib::IFileSystem>(), given) : given;
  if (const char* warning = NotATexture2D(texture)) {
    node.errorWarning = warning;
    return {};
  }
  return texture;
}

// The texture is resolved before the effect is looked at, so a bad texture sets its warning even
// when no effect is linked. A missing or released effect, or a name that is not a string, skips
// the write without a warning from here.
value::Values SetPostEffectTexture2D::_OnUpdate(const value::Values& args) {
  const value::Value texture = Texture2DInput(*this, InputAt(args, 3));
  if (texture.isAbsent()) return {};
  auto effect = InputAt(args, 1).asHandleOf<tamrixcore::PostEffectEntity>();
  const value::Value& name = InputAt(args, 2);
  if (effect && !effect->isReleased() && name.isString()) effect->SetParameter(*name.asString(), texture);
  return {};
}

}  // namespace glimmora::blueprint
