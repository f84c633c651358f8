/*
 * Checks how the registry answers for a given type: its default, literal, copy and created values,
 * its lookup by name or class id, and the registration of entries and reflectors. Each result is
 * compared by content, by address where a fresh or shared object matters, or by exact class for
 * markers. A type without its own entry is served through its base types, and a native type
 * without one gets a fallback entry. The tests run outside the editor except the combo data test,
 * which turns editor mode on itself.
 */
#include <gtest/gtest.h>

#include "blueprint/core/type_queries.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_defined/bluedefined.h"
#include "core/object_model.h"
#include "core/rtti_manager.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/type_tests.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/texture_entity.h"
#include "testing/runtime_per_test.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using value::Value;

class Registry : public BlueprintTest {
 protected:
  void SetUp() override { InitBlueSingle(); }
  // Derives an array type from AnyArrayType. The overloads exist because script types are at hand
  // as class pointers, while native types arrive already wrapped in a Value.
  Value ArrayOf(const value::ClassPtr& element) {
    return Value(core::types::pins::MakeArrayType(c.AnyArrayType, Value(element)));
  }
  Value ArrayOf(const Value& element) {
    return Value(core::types::pins::MakeArrayType(c.AnyArrayType, element));
  }
  Value NodeType() { return NativeTypeValue(tamrixcore::Node::Type()); }
  Value TextureType() { return NativeTypeValue(tamrixcore::TextureEntity::Type()); }
};

TEST_F(Registry, DefaultOfEveryArrayTypeIsAFreshEmptyList) {
  // Covers a plain element type, a native reference element type and the bare AnyArrayType. The
  // two lists need different addresses, or items added to one default would appear in the next.
  for (const Value& type : {ArrayOf(c.IntType), ArrayOf(TextureType()), Value(c.AnyArrayType)}) {
    Value first = Rtti().GetDefault(type), second = Rtti().GetDefault(type);
    ASSERT_TRUE(first.isTable());
    EXPECT_TRUE(first.asTable()->empty());
    EXPECT_NE(first.address(), second.address());
  }
}

TEST_F(Registry, MarkersAreNeverCopiedButMadeAfresh) {
  Value notNull(core::Construct(c.NotNullType));
  // The marker wins over the requested type: asking for an IntType literal gives a NotNullType
  // instance, not a number. It is a new object, as is the AnyType marker that Dup returns for
  // StringType below.
  Value literal = Rtti().GetLiteral(Value(c.IntType), notNull);
  ASSERT_TRUE(IsExactlyOf(literal, Value(c.NotNullType)));
  EXPECT_NE(literal.address(), notNull.address());
  Value any(core::Construct(c.AnyType));
  Value copy = Rtti().Dup(Value(c.StringType), any);
  EXPECT_TRUE(IsExactlyOf(copy, Value(c.AnyType)));
  EXPECT_NE(copy.address(), any.address());
}

TEST_F(Registry, ArrayLiteralsAreMadeElementByElementAndDropAbsentOnes) {
  Value ints =
      Rtti().GetLiteral(ArrayOf(c.IntType), Value(value::Table::List({value::Int(4), value::Int(5)})));
  ASSERT_TRUE(ints.isTable());
  EXPECT_EQ(ints.asTable()->length(), 2);
  EXPECT_EQ(ints.asTable()->at(2), value::Int(5));
  // The literal of a node reference is absent unless it is the self marker.
  auto node = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  Value refs = Rtti().GetLiteral(ArrayOf(NodeType()),
                                 Value(value::Table::List({Value(node), Value(Markers().BlueSelf())})));
  ASSERT_TRUE(refs.isTable());
  // The node has no literal and is dropped, so the self marker, second in the input, moves up to
  // index 1 and the length is 1. No gap is left in the list.
  ASSERT_EQ(refs.asTable()->length(), 1);
  EXPECT_TRUE(IsExactlyOf(refs.asTable()->at(1), Value(Markers().BlueSelfClass())));
  // An absent input still gives an empty list for an array type, so the result can be used as a
  // table.
  EXPECT_TRUE(Rtti().GetLiteral(ArrayOf(c.IntType), Value()).asTable()->empty());
}

TEST_F(Registry, BaseTypesServeTypesWithoutEntry) {
  EXPECT_EQ(Rtti().GetDefault(Value(c.MatPathType)), Value(blueprint_defined::EMPTY_STRING));
  EXPECT_TRUE(Rtti()
                  .Create(Value(c.MatPathType), Value("comm:documents/a.mat"))
                  .asString()
                  ->ends_with("documents/a.mat"));
  // An empty descriptor does not mean that the type is unserved: default and creation both worked
  // for this same type just above.
  EXPECT_EQ(Rtti().GetTypeInfo(Value(c.MatPathType)), Value());
  // A class type is served by "BluePrintType"; an array has no descriptor.
  EXPECT_EQ(Rtti().GetDefault(ClassType("Blue_77")), Value());
  EXPECT_EQ(Rtti().GetTypeInfo(ArrayOf(c.IntType)), Value());
  EXPECT_EQ(Rtti().GetTypeInfo(Value(c.IntType)), Value(c.BaseType));
}

TEST_F(Registry, NativeTypesWithoutEntryTakeTheFallbackWithAWarning) {
  Value scene = NativeTypeValue(tamrixcore::Scene::Type());
  // The fallback entry still makes a literal from the self marker and logs a warning, but it
  // refuses creation with an error and an empty Value.
  Value self(Markers().BlueSelf());
  EXPECT_TRUE(IsExactlyOf(Rtti().GetLiteral(scene, self), Value(Markers().BlueSelfClass())));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "Scene: This Class BastType not ready, use default"));
  EXPECT_EQ(Rtti().Create(scene, Value("x")), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Scene: create invalid operation "));
}

TEST_F(Registry, ATypeWithoutAnyEntryIsReportedAndGivesNothing) {
  // Extends the root object class directly, so no base type with an entry can be found. The lookup
  // logs an error and returns an empty Value; it does not throw.
  value::ClassPtr loose = core::Extend(core::ObjectClass());
  EXPECT_EQ(Rtti().GetDefault(Value(loose)), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "rtti not found"));
}

TEST_F(Registry, RealTypeNamesAreClassIdsForClassTypes) {
  // A class type is named by its id, while the common base type has its registry key. The name of
  // an array type does not show the element type.
  EXPECT_EQ(Rtti().GetRealTypeName(ClassType("Blue_12")), "Blue_12");
  EXPECT_EQ(Rtti().GetRealTypeName(Value(c.BlueprintType)), "BluePrintType");
  EXPECT_EQ(Rtti().GetRealTypeName(ArrayOf(c.FloatType)), "AnyArrayType");
}

TEST_F(Registry, GetRttiWithTheArrayFlag) {
  auto [any, anyArray] = Rtti().GetRtti(Value("AnyType"), true);
  EXPECT_EQ(any.tablePointer(), c.AnyType.get());
  // The array counterpart of AnyType is AnyArrayType itself, whereas other types get a derived
  // array type.
  EXPECT_EQ(anyArray.tablePointer(), c.AnyArrayType.get());
  auto [intType, first] = Rtti().GetRtti(Value("IntType"), true);
  auto [again, second] = Rtti().GetRtti(Value("IntType"), true);
  EXPECT_EQ(intType.tablePointer(), c.IntType.get());
  // An array type is made on each call, so two of them for the same element must be compared with
  // TypeIsType and not by address.
  EXPECT_NE(first.address(), second.address());
  EXPECT_TRUE(core::types::TypeIsType(first, second));
  EXPECT_EQ(ElementTypeOf(first), Value(c.IntType));
  // Without the flag no array type is made and the second result stays empty.
  EXPECT_EQ(Rtti().GetRtti(Value("IntType")).second, Value());
}

TEST_F(Registry, NativeTypeNamesAreFoundInTheRegistrysOwnRuntime) {
  // The reference is taken before the second runtime becomes current. A lookup through it must
  // search the runtime the registry belongs to; searching the current one would miss the class, as
  // the last check shows.
  BlueRtti& registry = Rtti();
  const value::ClassPtr own = core::Extend(c.BaseType, "OnlyInTheFirstRuntime");
  rt->Get<core::RttiManager>().RegisterClass("OnlyInTheFirstRuntime", own);
  glimmora::testing::TestRuntime other;  // current from here on
  EXPECT_EQ(registry.GetRtti(Value("OnlyInTheFirstRuntime")).first.tablePointer(), own.get());
  EXPECT_EQ(other->Get<BlueRtti>().GetRtti(Value("OnlyInTheFirstRuntime")).first, Value());
}

TEST_F(Registry, ClassTypesOutsideTheEditorAreMadeOnEveryCall) {
  // Nothing is kept outside the editor, so the two lookups give different objects. They still
  // count as the same type because the ids agree; another id gives a different type.
  Value a = Rtti().GetRttiByClsId(Value("Blue_abc")), b = Rtti().GetRttiByClsId(Value("Blue_abc"));
  ASSERT_TRUE(a.isClass());
  EXPECT_NE(a.address(), b.address());
  EXPECT_TRUE(core::types::TypeIsType(a, b));
  EXPECT_FALSE(core::types::TypeIsType(a, Rtti().GetRttiByClsId(Value("Blue_other"))));
}

TEST_F(Registry, TextsWithoutClassIdAreLookedUpAsTypeNames) {
  rt->Get<tamrixcore::Engine>();  // the engine installs its classes into the runtime
  // A plain type name is not a class id, so this lookup stays empty, while GetRtti finds the same
  // text as a type name.
  EXPECT_EQ(Rtti().GetRttiByClsId(Value("FloatType")), Value());
  EXPECT_EQ(Rtti().GetRtti(Value("FloatType")).first, Value(c.FloatType));
  EXPECT_EQ(Rtti().GetRtti(Value("CameraComponent")).first,
            NativeTypeValue(tamrixcore::CameraComponent::Type()));
  EXPECT_EQ(Rtti().GetRtti(Value("NoSuchTypeName")).first, Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[_RedefineDefault] rtti not found NoSuchTypeName"));
  EXPECT_EQ(Rtti().GetRttiByClsId(Value()), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "class id is nil"));
}

TEST_F(Registry, DuplicateRegistrationsFailAndChangeNothing) {
  const std::size_t entries = Rtti().GetMap().size();
  // Reading the map is itself logged at error level, which is the message looked for here.
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "return map"));
  try {
    Rtti().Register(Value(c.IntType), {});
    FAIL() << "a second IntType entry was taken";
  } catch (const value::Error& e) {
    EXPECT_STREQ(e.what(), "BlueRtti.Register duplicate IntType");
  }
  // The fallback entry can be registered once as well, and it is already present at this point.
  EXPECT_THROW(Rtti().RegisterDefaultCpp({}), value::Error);
  // A refused registration must not leave half its work behind: the number of entries is unchanged
  // and IntType still defaults to 0.
  EXPECT_EQ(Rtti().GetMap().size(), entries);
  EXPECT_EQ(Rtti().GetDefault(Value(c.IntType)), value::Int(0));
}

TEST_F(Registry, InputReflectorsAreFoundUpTheBaseTypes) {
  value::TablePtr reflector = value::Table::Make();
  Rtti().RegisterInputReflect(Value(c.PathType), Value(reflector));
  // Tex2DPathType has no reflector of its own and gets the very object registered for PathType.
  EXPECT_EQ(Rtti().GetReflector(Value(c.Tex2DPathType)).address(), reflector.get());
  EXPECT_THROW(Rtti().RegisterInputReflect(Value(c.PathType), Value(reflector)), value::Error);
  EXPECT_THROW(Rtti().RegisterInputReflect(Value(c.Face106Type), Value(reflector)), value::Error);
  // A missing reflector throws, unlike a missing entry in GetDefault, which logs and returns an
  // empty Value.
  EXPECT_THROW(Rtti().GetReflector(Value(c.IntType)), value::Error);
}

TEST_F(Registry, ComboDataInTheEditorIsSortedByKeyAndListsClassesByName) {
  SetEditor(true);
  auto declare = [this](const std::string& id, const std::string& name) {
    value::TablePtr bp = testing::MakeBlueprint(id, name);
    Rtti().RegisterClassAddRef(Value(bp), Value());
  };
  declare("Blue_1", "Zebra");
  declare("Blue_2", "Apple");
  // Works because the editor keeps one type per class id: the flag set on this object is still
  // there when the lists are built.
  core::CallMethod(Rtti().GetRttiByClsId(Value("Blue_2")), "SetSceneFlag");
  value::TablePtr combo = Rtti().GetComboData();
  std::vector<std::string> keys;
  for (std::int64_t i = 1; i <= combo->length(); ++i)
    keys.push_back(value::ToText(combo->at(i).asTable()->get("key")));
  // The order is that of std::string, where capitals come before small letters, so "Zebra" stands
  // before "vector3".
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
  EXPECT_NE(std::find(keys.begin(), keys.end(), "Zebra"), keys.end());
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "Apple"), keys.end());     // a scene class
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "Blue_1"), keys.end());    // shown by name
  EXPECT_EQ(std::find(keys.begin(), keys.end(), "PathType"), keys.end());  // no descriptor
  for (const char* type : {"BoolType", "vector3", "TextureEntity", "Node", "RecognitionComponent"})
    EXPECT_NE(std::find(keys.begin(), keys.end(), type), keys.end()) << type;
  // This list maps class ids to names, unlike the combo data above, which has rows with a "key"
  // field. The scene class is left out of both.
  value::TablePtr classes = Rtti().GetComboDataOfClass();
  EXPECT_EQ(classes->rawget("Blue_1"), Value("Zebra"));
  EXPECT_FALSE(classes->has("Blue_2"));
}

}  // namespace
}  // namespace glimmora::blueprint
