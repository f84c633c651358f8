/*
 * Fills a BlueRtti with its built-in entries. Small builders such as Plain, Maths and Path
 * assemble the functions of an RttiOperations, and the registration steps pair them with types.
 * RegisterBuiltinTypes takes the markers, class table and file service from the given runtime and
 * runs the steps in order. The path, material and texture operations keep a reference to that file
 * service, so it must outlive every use of them.
 */
#include "blueprint/core/builtin_types.h"
#include "runtime/runtime.h"

#include "blueprint/core/blue_rtti.h"
#include "blueprint/core/builtin_operations.h"
#include "blueprint/core/class_creation.h"
#include "blueprint/core/entity_creation.h"
#include "blueprint/core/markers.h"
#include "blueprint/core/type_queries.h"
#include "blueprint_defined/bluedefined.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "platform/vision/classify_component.h"
#include "platform/vision/recognition_component.h"
#include "value/class_table.h"

namespace glimmora::blueprint {

namespace {

using builtin::Unchanged;
using value::Value;

// The braces fill the operations by position: default, literal, a further value operation, then
// create. The default is one captured value handed out at each call, which suits numbers and
// texts; a table default would be shared by all its users, so the directory filter entry makes a
// new one per call instead.
RttiOperations Plain(Value defaultValue, decltype(RttiOperations::literal) literal = &Unchanged) {
  return {[defaultValue](const Value&) { return defaultValue; }, std::move(literal), &Unchanged,
          &builtin::CreateUnchanged};
}

// Both value operations and creation go through ComponentCopy, so a plain record such as {x=1,
// y=2} given for a vector2 becomes a real maths value at any of these stages.
RttiOperations Maths(Value zero) {
  return {[zero](const Value&) { return zero; }, &builtin::ComponentCopy, &builtin::ComponentCopy,
          [](const Value& type, const Value& m, const value::Values&) {
            return builtin::ComponentCopy(type, m);
          }};
}

using Creation = decltype(RttiOperations::create);

// The run-time value of a path (or of a map of paths) as the runtime's file service assembles it.
Creation FilePath(corelib::IFileSystem& files) {
  // The capture refers to the file service object itself, so it stays valid after FilePath
  // returns, for as long as the service lives.
  return [&files](const Value&, const Value& metadata, const value::Values&) {
    return builtin::CreateFilePath(files, metadata);
  };
}

// Default and literal keep the path as written; only creation asks the file service for the
// absolute path.
RttiOperations Path(corelib::IFileSystem& files) {
  return {[](const Value&) { return Value(blueprint_defined::EMPTY_STRING); }, &builtin::EmptyTextRule,
          &Unchanged, FilePath(files)};
}

RttiOperations Choice() {
  // The default is worked out from the type at each request, so it follows the choice data the
  // type gives at that moment.
  return {&builtin::FirstChoiceKey, &Unchanged, &Unchanged, &builtin::CreateUnchanged};
}

// The literal of a reference: a fresh BlueSelf for a BlueSelf marker, nothing otherwise.
decltype(RttiOperations::literal) SelfOrNil(value::ClassPtr blueSelf) {
  return [blueSelf](const Value&, const Value& value) -> Value {
    // The test is for the exact class, and the marker that was passed in is replaced by a new
    // instance. Any other value, a node for instance, has no literal form and gives nothing.
    if (IsExactlyOf(value, Value(blueSelf))) return Value(core::Construct(blueSelf));
    return {};
  };
}

RttiOperations Reference(const value::ClassPtr& blueSelf) {
  return {[](const Value&) { return Value(); }, SelfOrNil(blueSelf), &Unchanged, &builtin::CreateUnchanged};
}

void RegisterValueTypes(BlueRtti& r, const core::types::ScriptTypeCatalogue& c, value::ClassTable& classes) {
  const Value base(c.BaseType);
  r.Register(Value(c.BoolType), Plain(value::Bool(false)), base);
  r.Register(Value(c.IntType), Plain(value::Int(0)), base);
  r.Register(Value(c.FloatType), Plain(value::Num(0.0)), base);
  // The default and the literal rule both use EMPTY_STRING, so a text never set and one set to
  // empty end up the same.
  r.Register(Value(c.StringType), Plain(Value(blueprint_defined::EMPTY_STRING), &builtin::EmptyTextRule),
             base);
  r.Register(MathsType(classes, "vector1"), Maths(Value(maths::vector1{})), base);
  r.Register(MathsType(classes, "vector2"), Maths(Value(maths::vector2(0.0f))), base);
  r.Register(MathsType(classes, "vector3"), Maths(Value(maths::vector3(0.0f))), base);
  r.Register(MathsType(classes, "vector4"), Maths(Value(maths::vector4(0.0f))), base);
  r.Register(MathsType(classes, "Color"), Maths(Value(maths::Color{0.0f, 0.0f, 0.0f, 0.0f})), base);
  // With w first, (1, 0, 0, 0) is the identity rotation. All zeros, as the other maths types use,
  // would not describe a rotation.
  r.Register(MathsType(classes, "Quaternion"), Maths(Value(maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f))), base);
}

void RegisterDescriptorTypes(BlueRtti& r, const core::types::ScriptTypeCatalogue& c,
                             corelib::IFileSystem& files) {
  r.Register(
      Value(c.DirectoryFileFilterType),
      {[](const Value&) { return Value(value::Table::Make()); }, &builtin::ListCopy, &builtin::ListCopy,
       [&files](const Value&, const Value& metadata, const value::Values&) {
         return builtin::CreateDirectoryFilePath(files, metadata);
       }});
  // The default is the integer 0, not a boolean false, so code reading a check box must expect a
  // number.
  r.Register(Value(c.CheckBoxType), Plain(value::Int(0)));
  r.Register(Value(c.ComboType), Choice());
  r.Register(Value(c.PathType), Path(files));
  r.Register(Value(c.FilePathType), Path(files));
  // Descriptor types that find no nearer entry are served by this one: their default is nothing,
  // and their metadata is resolved as a file path on creation.
  r.Register(Value(c.BaseType),
             {[](const Value&) { return Value(); }, &Unchanged, &Unchanged, FilePath(files)});
  r.Register(Value(c.TexFilterType), Choice(), Value(TexFilterReflectType()));
}

void RegisterEntityTypes(BlueRtti& r, const core::types::ScriptTypeCatalogue& c,
                         corelib::IFileSystem& files) {
  // The default is a path text, not a material. Values pass through unchanged until creation,
  // where CreateMaterial receives the metadata and the file service.
  r.Register(NativeTypeValue(tamrixcore::MaterialEntity::Type()),
             {[](const Value&) { return Value("comm:documents/material/unlit.mat"); }, &Unchanged, &Unchanged,
              [&files](const Value&, const Value& metadata, const value::Values&) {
                return CreateMaterial(files, metadata);
              }},
             Value(c.BlueMaterialEntity));
  r.Register(NativeTypeValue(tamrixcore::TextureEntity::Type()),
             {[](const Value&) { return Value("DEVICE_CAPTURE"); }, &Unchanged, &Unchanged,
              [&files](const Value&, const Value& metadata, const value::Values& more) {
                // The extra values are handed on here, whereas the material entry ignores them.
                return CreateTexture(files, metadata, more);
              }},
             Value(c.BlueTextureEntity));
}

void RegisterMarkerTypes(BlueRtti& r, const core::types::ScriptTypeCatalogue& c, const BlueMarkers& m) {
  // The class pointer is captured by value in the inner function because that function outlives
  // this step.
  auto fresh = [](value::ClassPtr cls) {
    return builtin::AlwaysFresh([cls] { return Value(core::Construct(cls)); });
  };
  r.Register(Value(c.AnyType), fresh(c.AnyType));
  // The default is a plain new table, while the other markers are instances constructed from their
  // class.
  r.Register(Value(c.AnyArrayType), builtin::AlwaysFresh([] { return Value(value::Table::Make()); }));
  r.Register(Value(c.NoneType), fresh(c.NoneType));
  r.Register(Value(c.NotNullType), fresh(c.NotNullType));
  r.Register(Value(m.BlueSelfClass()), fresh(m.BlueSelfClass()));
}

void RegisterReferenceTypes(BlueRtti& r, const core::types::ScriptTypeCatalogue& c, const BlueMarkers& m) {
  const Value reference(c.ReferenceType);
  // These types share one behaviour: the default is nothing, the only literal is BlueSelf, and
  // creation answers the metadata itself.
  for (const value::NativeTypeRecord* type :
       {&tamrixcore::Node::Type(), &tamrixcore::CameraComponent::Type(),
        &tamrixcore::FrameAnimationComponent::Type(), &tamrixcore::TransformComponent::Type(),
        &tamrixcore::AnimationComponent::Type(), &vision::ClassifyComponent::Type(),
        &vision::RecognitionComponent::Type()})
    r.Register(NativeTypeValue(*type), Reference(m.BlueSelfClass()), reference);
  // The fallback accepts the same BlueSelf literal, but creation is refused with a logged error,
  // so a native type must have an entry with a working create operation before it can be made from
  // metadata.
  r.RegisterDefaultCpp({[](const Value&) { return Value(); }, SelfOrNil(m.BlueSelfClass()), &Unchanged,
                        &builtin::CreateInvalid});
}

void RegisterClassTypes(BlueRtti& r, const core::types::ScriptTypeCatalogue& c, const BlueMarkers& m) {
  // This entry is stored under an explicit name, so lookups depend on that exact spelling. Its
  // create operation expects a node as metadata and answers the blueprint instance found on it.
  r.RegisterWithName("BluePrintType", Value(c.BlueprintType),
                     {[](const Value&) { return Value(); }, ClassLiteral(m.BlueprintSelfClass()), &Unchanged,
                      &CreateClassValue});
  // A delegate has no default and no literal, and whatever value is given is dropped.
  r.Register(Value(c.EventDelegateType),
             {[](const Value&) { return Value(); }, [](const Value&, const Value&) { return Value(); },
              [](const Value&, const Value&) { return Value(); }, &builtin::CreateInvalid});
}

}  // namespace

void RegisterBuiltinTypes(BlueRtti& registry, runtime::Runtime& rt) {
  const core::types::ScriptTypeCatalogue& c = core::types::ScriptTypes();
  const BlueMarkers& markers = rt.Get<BlueMarkers>();
  // The class table comes from rt, so the maths records are kept there even if another runtime is
  // current.
  RegisterValueTypes(registry, c, rt.Get<value::ClassTable>());
  corelib::IFileSystem& files = rt.Get<corelib::IFileSystem>();
  RegisterDescriptorTypes(registry, c, files);
  RegisterEntityTypes(registry, c, files);
  RegisterMarkerTypes(registry, c, markers);
  RegisterReferenceTypes(registry, c, markers);
  RegisterClassTypes(registry, c, markers);
}

value::Value MathsType(std::string_view name) {
  return MathsType(runtime::Current().Get<value::ClassTable>(), name);
}

value::Value MathsType(value::ClassTable& classes, std::string_view name) {
  // An existing record is reused, so asking for "vector3" twice gives one type identity. Only an
  // unknown name leads to a new record, which is installed for later lookups.
  if (value::NativeTypePtr known = classes.GetRttiShared(name)) return Value(known);
  // A type the runtime makes for the name: its class table keeps the record.
  const value::NativeTypePtr record = value::MakeNativeType(std::string(name), nullptr);
  classes.Install(*record);
  return NativeTypeValue(*record);
}

}  // namespace glimmora::blueprint
