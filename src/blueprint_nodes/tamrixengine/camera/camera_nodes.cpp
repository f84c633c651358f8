/*
 * Builds three folders of node declarations: one for cameras, one that reads post-effect
 * parameters and one that writes them. Camera bodies find their component through CameraOf, and
 * the two "active" post-effect bodies find their effect through EffectOf; a null from either ends
 * the body without touching the engine. The remaining post-effect nodes have no body here: Getter
 * and Setter attach a node class whose parameter kind decides which values it accepts. Data pins
 * are read by position, starting at 1 in the order they are declared, so reordering the In calls
 * of a declaration changes what its body or class reads.
 */
#include "blueprint_nodes/tamrixengine/camera/camera_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/component_pins.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "blueprint_nodes/tamrixengine/camera/post_effect_nodes.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::blueprint {
namespace {

using maths_values::IsTrue;
using tamrixcore::CameraComponent;
using value::Value;

// Input 1 is the "target" pin that CameraNodes puts first on each of its nodes. The result can be
// null, so each caller tests it before use.
std::shared_ptr<CameraComponent> CameraOf(const BlueNode& node, const value::Values& args) {
  return ComponentOnPin<CameraComponent>(node, InputAt(args, 1), "target", tamrixcore::CT_CAMERA,
                                         "CameraComponent");
}

// A handle can still point to an effect that has been released. Such an effect is answered as null
// here, so callers need only one test and never read or switch a released entity.
std::shared_ptr<tamrixcore::PostEffectEntity> EffectOf(const value::Values& args) {
  auto effect = InputAt(args, 1).asHandleOf<tamrixcore::PostEffectEntity>();
  return effect && !effect->isReleased() ? effect : nullptr;
}

// Turns a range of entity pointers into a script table, in the same order. A null pointer is
// pushed as an empty Value rather than as a Value wrapped around a null pointer: frames {a, null,
// b} lead to three pushes, the second of them empty.
template <class List>
Value ListOf(const List& entities) {
  value::TablePtr list = value::Table::Make();
  for (const auto& entity : entities) list->push(entity ? Value(entity) : Value());
  return Value(list);
}

// Both outputs are sized and emptied first, so every early exit still leaves two slots. With no
// camera or no attached target both stay empty; with a target that has no colour attachment 0,
// "FBO" is filled and "tex" stays empty.
void AttachedFbo(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.assign(2, Value());
  std::shared_ptr<CameraComponent> camera = CameraOf(node, args);
  tamrixcore::RenderTargetPtr target = camera ? camera->GetAttachedRenderTarget() : nullptr;
  if (!target) return;
  outputs[0] = Value(target);
  // Only colour attachment 0 is reported, even when the target has further attachments.
  if (tamrixcore::TexturePtr colour = target->GetAttachment(tamrixcore::TA_COLOR_0))
    outputs[1] = Value(colour);
}

// Without a camera both outputs stay empty values, not empty tables. With a camera that holds no
// past frames, each output is a table with nothing in it, so a graph can tell the two cases apart.
void ReservedFbo(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.assign(2, Value());
  std::shared_ptr<CameraComponent> camera = CameraOf(node, args);
  if (!camera) return;
  outputs[0] = ListOf(camera->GetReserveFrames());
  outputs[1] = ListOf(camera->GetReserveTextures());
}

// Gives Class a plain function for a node class, so that Getter and Setter can name the class as a
// template argument and pass the function without calling it themselves.
template <class T>
BlueNodeClassPtr Typed() {
  return BlueNodeClass::Define<T>();
}

}  // namespace

// The runtime is needed only for the BlueSelf marker, the default of each "target" pin. The types
// are wrapped as Values once and shared by the declarations below.
NodeFolder CameraNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value boolean(c.BoolType);
  const Value camera = NativeTypeValue(CameraComponent::Type());
  const Value target = NativeTypeValue(tamrixcore::RenderTargetEntity::Type());
  const Value texture = NativeTypeValue(tamrixcore::TextureEntity::Type());
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  // Starts a declaration with "target" as input 1, the position CameraOf reads. The lambda holds
  // references to this function's locals, so it must not be kept after the function returns.
  auto node = [&](std::string file, std::string name) {
    return NodeDeclaration(std::move(file), std::move(name)).In("target", camera, "CameraComponent", self);
  };
  // Adds "status" after "target", which makes it input 2, where both switch bodies below read it.
  // It defaults to true, so an unlinked node switches on.
  auto switcher = [&](std::string file, std::string name, std::string tips) {
    return node(std::move(file), std::move(name))
        .In("status", boolean, std::move(tips), value::Bool(true))
        .ExecIn("exec", "Execute")
        .ExecOut("exec", "Execute");
  };
  return {"tamrixengine.componet.camera",
          {node("get_attached_fbo", "GetAttachedFbo")
               .Type(blueprint_defined::STATIC_FUNCTION_NODE)
               .Out("FBO", target, "the render target the camera draws into")
               .Out("tex", texture, "the texture bound to it")
               .Run(AttachedFbo),
           node("get_reserved_fbo", "GetReservedFbo")
               .Type(blueprint_defined::STATIC_FUNCTION_NODE)
               .Out("FBO", BlueUtility::GetArrayRtti(target), "the camera's past frames")
               .Out("Tex", BlueUtility::GetArrayRtti(texture), "the textures bound to them")
               .Run(ReservedFbo),
           switcher("set_reserve_fbo", "SetReserveFBOActive", "whether the camera keeps past frames")
               .Run([](BlueNode& n, const value::Values& args, value::Values& outputs) {
                 // There are no data outputs, so the list is emptied whether or not a camera is
                 // found.
                 outputs.clear();
                 if (auto cam = CameraOf(n, args)) cam->SetReserveFrames(IsTrue(InputAt(args, 2)));
               }),
           switcher("setactivate", "SetCameraActive", "the camera's state")
               .Run([](BlueNode& n, const value::Values& args, value::Values& outputs) {
                 outputs.clear();
                 auto cam = CameraOf(n, args);
                 if (!cam) return;
                 // The component has separate calls for the two states, so the flag picks one of
                 // them. Without a camera neither is called.
                 if (IsTrue(InputAt(args, 2)))
                   cam->Activate();
                 else
                   cam->Deactivate();
               })}};
}

namespace {

Value PostEffectType() {
  return Value(core::types::ScriptTypes().CameraPostEffectRefType);
}
// Default for the "postEffect" pin. Unlike the camera pins, which fall back on BlueSelf, it holds
// a newly constructed NotNullType object, so the host is not used in place of an effect.
Value MustLink() {
  return Value(core::Construct(core::types::ScriptTypes().NotNullType));
}

// Common start of the post-effect nodes. "postEffect" is declared first and is therefore input 1,
// which both EffectOf and SetPostEffectTexture2D rely on.
NodeDeclaration OnEffect(std::string file, std::string name) {
  return std::move(NodeDeclaration(std::move(file), std::move(name))
                       .In("postEffect", PostEffectType(), "PostEffect", MustLink()));
}

// Adds the parameter name as input 2. It is a combo that starts with no parameter chosen; the node
// class attached by Getter or Setter decides through _IsRightType which parameters fit.
NodeDeclaration Named(std::string file, std::string name) {
  return std::move(OnEffect(std::move(file), std::move(name))
                       .In("ParaName", Value(core::types::ScriptTypes().ComboType), "parameter name",
                           Value(blueprint_defined::EMPTY_STRING)));
}

// Kind and type describe the same thing twice: Kind filters the parameters, type is what the
// output pin shows. The compiler does not compare them, so they must be changed together, as in
// K::Vector2 with MathsType("vector2"). Getters have no exec pins.
template <ParameterKind Kind>
NodeDeclaration Getter(std::string file, std::string name, Value type) {
  return std::move(Named(std::move(file), std::move(name))
                       .Out("ParaValue", std::move(type))
                       .Class(Typed<TypedPostEffectGetter<Kind>>));
}

// The value pin follows "postEffect" and "ParaName", so it is input 3 whatever name is passed for
// it. T is a whole node class rather than a ParameterKind, which lets the texture node supply
// SetPostEffectTexture2D with its own update step.
template <class T>
NodeDeclaration Setter(std::string file, std::string name, std::string pin, Value type, Value defaultValue) {
  return std::move(Named(std::move(file), std::move(name))
                       .In(std::move(pin), std::move(type), "", std::move(defaultValue))
                       .ExecIn("exec")
                       .ExecOut("exec")
                       .Class(Typed<T>));
}

}  // namespace

NodeFolder GetPostEffectParameterNodes() {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  using K = ParameterKind;
  return {"tamrixengine.componet.camera.get_post_effect_parameter",
          {OnEffect("get_posteffect_active", "GetPostEffectActive")
               .Out("result", Value(c.BoolType), "whether the post effect is active")
               .ExecIn("exec")
               .ExecOut("exec")
               .Run([](BlueNode&, const value::Values& args, value::Values& outputs) {
                 // A missing or released effect gives no output at all instead of false, so false
                 // means that an effect was found and is disabled.
                 auto effect = EffectOf(args);
                 if (!effect) return outputs.clear();
                 maths_values::One(outputs, effect->isEnabled());
               }),
           Getter<K::Boolean>("get_posteffect_bool", "GetPostEffectBool", Value(c.BoolType)),
           Getter<K::Number>("get_posteffect_scalar", "GetPostEffectScalar", Value(c.FloatType)),
           Getter<K::Texture2D>("get_posteffect_texture2d", "GetPostEffectTexture2D",
                                NativeTypeValue(tamrixcore::TextureEntity::Type())),
           Getter<K::Vector1>("get_posteffect_vector1", "GetPostEffectVector1", MathsType("vector1")),
           Getter<K::Vector2>("get_posteffect_vector2", "GetPostEffectVector2", MathsType("vector2")),
           Getter<K::Vector3>("get_posteffect_vector3", "GetPostEffectVector3", MathsType("vector3")),
           Getter<K::Vector4>("get_posteffect_vector4", "GetPostEffectVector4", MathsType("vector4"))}};
}

// Each typed setter has a default of its own kind, such as 1.0 for the scalar, except the texture
// one. Its pin is typed as a texture but defaults to the text "DEVICE_CAPTURE", which works
// because Texture2DInput turns a string into a texture entity before testing it. String parameters
// can be set here but have no getter in the folder above.
NodeFolder SetPostEffectParameterNodes() {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  using K = ParameterKind;
  return {
      "tamrixengine.componet.camera.set_post_effect_parameter",
      {OnEffect("set_posteffect_active", "SetPostEffectActive")
           .In("active", Value(c.BoolType), "", value::Bool(true))
           .ExecIn("exec")
           .ExecOut("exec")
           .Run([](BlueNode&, const value::Values& args, value::Values& outputs) {
             // "active" is input 2 here because this node has no "ParaName" pin between it and the
             // effect. The outputs are emptied before the effect is tested, so both paths end with
             // none.
             outputs.clear();
             auto effect = EffectOf(args);
             if (!effect) return;
             if (IsTrue(InputAt(args, 2)))
               effect->Enable();
             else
               effect->Disable();
           }),
       Setter<TypedPostEffectSetter<K::Boolean>>("set_posteffect_bool", "SetPostEffectBool", "ParaValue",
                                                 Value(c.BoolType), value::Bool(true)),
       Setter<TypedPostEffectSetter<K::Number>>("set_posteffect_scalar", "SetPostEffectScalar", "ParaValue",
                                                Value(c.FloatType), value::Num(1.0)),
       Setter<TypedPostEffectSetter<K::String>>("set_posteffect_string", "SetPostEffectString", "Tex2D Path",
                                                Value(c.Tex2DPathType), Value("DEVICE_CAPTURE")),
       Setter<SetPostEffectTexture2D>("set_posteffect_texture2d", "SetPostEffectTexture2D", "ParaValue",
                                      NativeTypeValue(tamrixcore::TextureEntity::Type()),
                                      Value("DEVICE_CAPTURE")),
       Setter<TypedPostEffectSetter<K::Vector1>>("set_posteffect_vector1", "SetPostEffectVector1",
                                                 "ParaValue", MathsType("vector1"),
                                                 Value(maths::vector1{1.0f})),
       Setter<TypedPostEffectSetter<K::Vector2>>("set_posteffect_vector2", "SetPostEffectVector2",
                                                 "ParaValue", MathsType("vector2"),
                                                 Value(maths::vector2(1.0f))),
       Setter<TypedPostEffectSetter<K::Vector3>>("set_posteffect_vector3", "SetPostEffectVector3",
                                                 "ParaValue", MathsType("vector3"),
                                                 Value(maths::vector3(1.0f))),
       Setter<TypedPostEffectSetter<K::Vector4>>("set_posteffect_vector4", "SetPostEffectVector4",
                                                 "ParaValue", MathsType("vector4"),
                                                 Value(maths::vector4(1.0f)))}};
}

}  // namespace glimmora::blueprint
