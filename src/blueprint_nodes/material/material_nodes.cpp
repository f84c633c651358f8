/*
 * Holds the run functions of the material folder's nodes and the declarations that tie them to
 * pins. A run function clears its outputs first and reads its inputs by position, so a run that
 * returns early leaves no output from the run before. Creation nodes take the file system from the
 * node's own runtime, while GetMat and SetMat go through RenderOf to find the component whose
 * material list they use. The nodes that set a material's parameter have no function here: they
 * are classes, attached to their declarations through Parameter.
 */
#include "blueprint_nodes/material/material_nodes.h"

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/entity_creation.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/graph/blue_node.h"
#include "blueprint/utility/blue_utility.h"
#include "blueprint_nodes/material/material_parameter_nodes.h"
#include "blueprint_nodes/mathfunction/maths_values.h"
#include "core/types/script_types.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

namespace tx = tamrixcore;
using value::Value;

// The render component of the target pin: a scene node's, or the component itself.
std::shared_ptr<tx::RenderComponent> RenderOf(const Value& target) {
  // The component type is tried before the node type, so a pin holding a render component is used
  // directly and a scene node is searched for one. Released objects count as missing, which lets
  // callers test for null alone.
  if (target.isNil()) return nullptr;
  if (auto render = target.asHandleOf<tx::RenderComponent>()) return render->isReleased() ? nullptr : render;
  auto node = target.asHandleOf<tx::Node>();
  return node && !node->isReleased() ? node->GetComponentAs<tx::RenderComponent>(tx::CT_RENDER) : nullptr;
}

// The cast drops the fraction: 2.9 becomes 2, and 0.5 becomes 0, which the range checks in GetMat
// and SetMat then refuse.
std::int64_t IndexOf(const Value& index) {
  return static_cast<std::int64_t>(maths_values::Number(index));
}

// Gives two outputs or none. The second slot exists even when the target has no first colour
// attachment, so the "tex" pin keeps its position and merely holds an empty value.
void CreateRenderTarget(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  const Value& path = InputAt(args, 1);
  if (!path.isString()) return;
  auto target = std::dynamic_pointer_cast<tx::RenderTargetEntity>(
      BlueUtility::CreateEntity(node.OwnRuntime().Get<corelib::IFileSystem>(), *path.asString(), "fbo"));
  // The cast gives null when the created entity is no render target, and one that is not ready is
  // dropped as well, so later nodes receive only a target that can be used at once.
  if (!target || !target->isReady()) return;
  outputs = {Value(target), Value()};
  if (tx::TexturePtr colour = target->GetAttachment(tx::TA_COLOR_0)) outputs[1] = Value(colour);
}

void CreateMat(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  Value material = CreateMaterial(node.OwnRuntime().Get<corelib::IFileSystem>(), InputAt(args, 1));
  // An absent value means that no material was made; the output list then stays empty instead of
  // carrying an absent entry.
  if (!material.isAbsent()) outputs = {std::move(material)};
}

// The path of a texture creation node: its input, or kNilTexPath with the warning.
Value TexturePathOf(BlueNode& node, const value::Values& args) {
  // Only nil is replaced here. Another value, even one that is no string, goes on to CreateTexture
  // as it came.
  const Value& path = InputAt(args, 1);
  if (path.isNil()) {
    node.errorWarning = "nil tex path, please check the input path! ";
    return Value(kNilTexPath);
  }
  // Clears the warning a previous run may have left, since the node keeps errorWarning between
  // runs.
  node.errorWarning.reset();
  return path;
}

void CreateTex2D(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  Value texture = CreateTexture(node.OwnRuntime().Get<corelib::IFileSystem>(), TexturePathOf(node, args), {});
  if (!texture.isAbsent()) outputs = {std::move(texture)};
}

void CreateTex2DDetail(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  // The settings are positional: the texture type first, then inputs 2 to 10 in pin order, ten
  // values in all. Usage thus lands at index 1 and the min filter at index 9. Adding or moving a
  // pin of "CreateTex2D Detail" shifts this list and must be matched here and in what
  // CreateTexture expects.
  value::Values settings = {value::Int(tx::TT_TEXTURE2D)};
  for (std::int64_t argId = 2; argId <= 10; ++argId) settings.push_back(InputAt(args, argId));
  Value texture =
      CreateTexture(node.OwnRuntime().Get<corelib::IFileSystem>(), TexturePathOf(node, args), settings);
  if (!texture.isAbsent()) outputs = {std::move(texture)};
}

void CreateTexCube(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  const Value& path = InputAt(args, 1);
  // "None" is the pin's default text, so an untouched pin is treated as having no path and no file
  // is looked up.
  if (!path.isString() || *path.asString() == "None") {
    node.errorWarning = "nil path";
    return;
  }
  outputs = {Value(
      BlueUtility::CreateEntity(node.OwnRuntime().Get<corelib::IFileSystem>(), *path.asString(), "hdr"))};
}

void GetMat(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  std::shared_ptr<tx::RenderComponent> render = RenderOf(InputAt(args, 1));
  if (!render) {
    node.errorWarning = "can not find RenderComponent";
    return;
  }
  const std::int64_t index = IndexOf(InputAt(args, 2));
  const auto& materials = render->MaterialEntities();
  // Indices count from 1: with three materials, 1 to 3 are accepted and index 3 reads slot 2. The
  // range is tested before the slot, so the lookup cannot run past the list, and an empty slot
  // gives the same warning as a bad index.
  if (index < 1 || index > static_cast<std::int64_t>(materials.size()) ||
      !materials[static_cast<std::size_t>(index - 1)]) {
    node.errorWarning = "nil MaterialEntity";
    return;
  }
  outputs = {Value(materials[static_cast<std::size_t>(index - 1)])};
}

void SetMat(BlueNode& node, const value::Values& args, value::Values& outputs) {
  outputs.clear();
  Value given = InputAt(args, 3);
  // A string is taken as a material path and made into a new material on every run. This is what
  // lets the "Mat" pin have a path as its default although its type is a material.
  if (given.isString()) given = CreateMaterial(node.OwnRuntime().Get<corelib::IFileSystem>(), given);
  std::shared_ptr<tx::RenderComponent> render = RenderOf(InputAt(args, 1));
  if (!render) {
    node.errorWarning = "can not find RenderComponent";
    return;
  }
  const auto& materials = render->MaterialEntities();
  const std::int64_t index = IndexOf(InputAt(args, 2));
  auto material = given.asHandleOf<tx::MaterialEntity>();
  // The empty list is tested first. Without that, index 1 would pass the next test, as it is one
  // past the end of a list of no elements.
  if (materials.empty()) {
    node.errorWarning = "Nil MaterialEntity";
  } else if (index < 1 || index > static_cast<std::int64_t>(materials.size()) + 1) {
    node.errorWarning = "Error Materialentity Index";
  } else if (!material || material->isReleased()) {
    node.errorWarning = "Nil Input Materialentity";
  } else {
    // The index goes on counted from 1 and may be one past the last: with two materials, 3 reaches
    // ChangeMaterial while 4 has been refused above.
    render->ChangeMaterial(material, index);
  }
}

// Wraps a node class that has its own _OnUpdate, for declarations that end in Class instead of
// Run.
template <class T>
BlueNodeClassPtr Parameter() {
  return BlueNodeClass::Define<T>();
}

}  // namespace

// Declares the folder. The order of the In calls fixes the numbers the run functions use with
// InputAt, and the order of the Out calls fixes the output slots, so a pin cannot be moved without
// changing the function that reads or fills it.
NodeFolder MaterialNodes(runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const Value integer(c.IntType), boolean(c.BoolType), text(c.StringType);
  const Value material = NativeTypeValue(tx::MaterialEntity::Type());
  const Value texture = NativeTypeValue(tx::TextureEntity::Type());
  const Value target = NativeTypeValue(tx::RenderTargetEntity::Type());
  const Value node = NativeTypeValue(tx::Node::Type());
  const Value self(rt.Get<BlueMarkers>().BlueSelf());
  // The exec pins are declared apart from the data pins and do not shift their numbers: the first
  // In after this is still input 1.
  auto step = [](std::string file, std::string name) {
    return NodeDeclaration(std::move(file), std::move(name)).ExecIn("exec").ExecOut("exec");
  };
  // Gives the parameter nodes one layout: material at 1, parameter name at 2, value at 3. The
  // classes in material_parameter_nodes.cpp read these positions, so a new parameter node should
  // be declared through this helper.
  auto parameter = [&](std::string file, std::string name, std::string paraName, Value type,
                       Value defaultValue) {
    return step(std::move(file), std::move(name))
        .In("Material", material, "MaterialEntity", self)
        .In("ParaName", text, "parameter name", Value(std::move(paraName)))
        .In("ParaValue", std::move(type), "", std::move(defaultValue));
  };
  // Serves as the default of two pins: the path that CreateMat loads, and the "Mat" input of
  // SetMat, which turns the text into a material when it runs.
  const Value unlit("comm:documents/material/unlit.mat");
  return {"material",
          {step("createfbo", "Create RenderTarget")
               .In("Fbo Path", Value(c.FboPathType), "", Value("proj:assets/VodEriza/FBOs/first.fbo"))
               .Out("FBO", target)
               .Out("tex", texture)
               .Run(CreateRenderTarget),
           step("createmat", "CreateMat")
               .In("MatPath", Value(c.MatPathType), "", unlit)
               .Out("Mat", material)
               .Run(CreateMat),
           step("createtex2d", "CreateTex2D")
               .In("Tex2D Path", Value(c.Tex2DPathType), "", Value("DEVICE_CAPTURE"))
               .Out("Tex", texture)
               .Run(CreateTex2D),
           step("createtex2d_detail", "CreateTex2D Detail")
               .In("Tex2D Path", Value(c.Tex2DPathType), "", Value("DEVICE_CAPTURE"))
               .In("usage", Value(c.TexUsageType), "", value::Int(tx::TU_STATIC))
               .In("format", Value(c.TexPixelFormatType), "", value::Int(tx::PF_AUTO))
               .In("anisotropic", integer, "", value::Int(1))
               .In("use mipmap", boolean, "", value::Bool(false))
               .In("mipmap level", integer, "", value::Int(0))
               .In("s warp", Value(c.TexWrapType), "", value::Int(tx::TW_REPEAT))
               .In("t warp", Value(c.TexWrapType), "", value::Int(tx::TW_REPEAT))
               .In("mag filter", Value(c.TexFilterType), "", value::Int(tx::TF_NEAREST))
               .In("min filter", Value(c.TexFilterType), "", value::Int(tx::TF_NEAREST))
               .Out("Tex", texture)
               .Run(CreateTex2DDetail),
           step("createtexcube", "CreateTexCube")
               .In("TexCube Path", Value(c.TexCubePathType), "", Value("None"))
               .Out("Tex", texture)
               .Run(CreateTexCube),
           step("getmat", "GetMat")
               .In("target", node, "Node", self)
               .In("Element Index", integer, "", value::Int(1))
               .Out("Return Mat", material)
               .Run(GetMat),
           step("setmat", "SetMat")
               .In("target", node, "Node", self)
               .In("Element Index", integer, "", value::Int(1))
               .In("Mat", material, "", unlit)
               .Run(SetMat),
           parameter("setscalarvalue", "SetScalarValue", "None", MathsType("vector1"),
                     Value(maths::vector1{1.0f}))
               .Class(Parameter<SetTypedParameter<tx::VT_FLOAT>>),
           parameter("setscalarvalueinrange", "SetScalarValueInRange", "None", MathsType("vector1"),
                     Value(maths::vector1{1.0f}))
               .Class(Parameter<SetScalarValueInRange>),
           parameter("setvector2value", "SetVector2Value", "None", MathsType("vector2"),
                     Value(maths::vector2(1.0f)))
               .Class(Parameter<SetTypedParameter<tx::VT_VEC2>>),
           parameter("setvector3value", "SetVector3Value", "None", MathsType("vector3"),
                     Value(maths::vector3(1.0f)))
               .Class(Parameter<SetTypedParameter<tx::VT_VEC3>>),
           parameter("setvector4value", "SetVector4Value", "None", MathsType("vector4"),
                     Value(maths::vector4(1.0f)))
               .Class(Parameter<SetTypedParameter<tx::VT_VEC4>>),
           parameter("settexture2d", "SetTexture2D", "_MainTex", texture, Value("DEVICE_CAPTURE"))
               .Class(Parameter<SetTexture2D>),
           parameter("settexturecube", "SetTextureCube", "_MainTex", texture, Value("DEVICE_CAPTURE"))
               .Hidden()
               .Class(Parameter<SetTextureCube>)}};
}

}  // namespace glimmora::blueprint
