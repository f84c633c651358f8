/*
 * Checks how array, blueprint and delegate pin types are compared, named and displayed, and which
 * file types the path types list. The types are built at run time on the abstract classes of one
 * shared catalogue, so two classes made separately can mean the same type; the tests therefore ask
 * TypeIsType and TypeIsTypeOrDriverType instead of comparing pointers. Script-visible methods are
 * reached by name through CallMethod. The catalogue and the leak debug switch outlive a single
 * test, so a change made to either has to be undone.
 */
#include <gtest/gtest.h>

#include "blueprint_defined/bluedefined.h"
#include "core/types/pins/array_pin_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/pins/delegate_type.h"
#include "core/types/pins/type_names.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "core/value_names.h"
#include "platform/corelib/log.h"
#include "runtime/runtime.h"
#include "value/error.h"

namespace glimmora::core::types::pins {
namespace {

const ScriptTypeCatalogue& C() {
  return ScriptTypes();
}

// The element class is what sets one array type apart from another; the base passed here is the
// same for each call.
ClassPtr ArrayOf(const ClassPtr& element) {
  return MakeArrayType(C().AnyArrayType, Value(element));
}
// The id decides comparisons, so tests that care only about identity leave the name at its
// default.
ClassPtr BlueprintClass(const std::string& id, const std::string& name = "Display") {
  return MakeBlueprintClassType(C().BlueprintType, id, name);
}
// Expected texts are built with this helper too, so they hold whatever the signature is: Id("a1")
// is the signature followed by a1.
std::string Id(const char* suffix) {
  return std::string(blueprint_defined::SIGNATURE) + suffix;
}

// An argument record as the blueprint runtime makes them: it answers GetRtti with its type.
Value Argument(const ClassPtr& type) {
  // The address of this static is the key, not its value: it is unique to this function and the
  // same on each call.
  static const char recordKey = 0;
  const ClassPtr& record = runtime::Current().Local<ClassPtr>(&recordKey, [] {
    ClassPtr cls = Extend(ObjectClass());
    // Reads the type from the object it is called on, so the "type" field must be set before a
    // delegate asks for it.
    cls->def("GetRtti", [](const Values& a) -> Values { return {Arg(a, 0).asTable()->get("type")}; });
    return cls;
  });
  TablePtr arg = Construct(record);
  arg->set("type", Value(type));
  return Value(arg);
}
// Keeps the order of the given types, since delegates are matched by position. An empty list gives
// a delegate without arguments.
ClassPtr Delegate(std::initializer_list<ClassPtr> types) {
  auto list = Table::Make();
  for (const ClassPtr& t : types) list->push(Argument(t));
  return MakeDelegateType(C().EventDelegateType, list);
}

// How strict this is depends on the pin type: blueprint classes need the same class id, while
// arrays of two different blueprint classes still pass.
bool IsTypeOf(const ClassPtr& a, const ClassPtr& b) {
  return TypeIsType(Value(a), Value(b));
}
// The direction matters: a is the candidate and b the type it must be or derive from.
bool DerivesFrom(const ClassPtr& a, const ClassPtr& b) {
  return TypeIsTypeOrDriverType(Value(a), Value(b));
}

TEST(ArrayPinTypes, AreUnnamedExtensionsComparedByElementType) {
  ClassPtr ints = ArrayOf(C().IntType);
  // The name is the one of the class it extends, so it says nothing of the element; only
  // GetElementType and the display name do.
  EXPECT_EQ(GetTypeNameText(Value(ints)), "AnyArrayType");
  EXPECT_TRUE(CallMethod(Value(ints), "isArray").front().truthy());
  EXPECT_TRUE(CallMethod(Value(ints), "GetElementType").front() == Value(C().IntType));
  EXPECT_EQ(DisplayName(Value(ints)), "IntType[]");
  EXPECT_EQ(*CallMethod(Value(ints), "GetDisplayName").front().asString(), "IntType[]");
  EXPECT_TRUE(IsTypeOf(ints, ArrayOf(C().IntType)));
  EXPECT_FALSE(IsTypeOf(ints, ArrayOf(C().FloatType)));
  EXPECT_FALSE(IsTypeOf(ints, C().IntType));  // an element type is not an array
  // Derivation follows the elements: Tex2DPathType derives from PathType, so its array passes for
  // an array of PathType, and the next line shows the reverse failing.
  EXPECT_TRUE(DerivesFrom(ArrayOf(C().Tex2DPathType), ArrayOf(C().PathType)));
  EXPECT_FALSE(DerivesFrom(ArrayOf(C().PathType), ArrayOf(C().Tex2DPathType)));
  // The wildcard array stands for an array of AnyType; arrays are never registered.
  EXPECT_TRUE(CallMethod(Value(C().AnyArrayType), "GetElementType").front() == Value(C().AnyType));
  EXPECT_EQ(DisplayName(Value(C().AnyArrayType)), "AnyType[]");
  // The element's own display name goes before the brackets, here the class name and not the class
  // id.
  EXPECT_EQ(DisplayName(Value(ArrayOf(BlueprintClass(Id("a1"), "Enemy")))), "Enemy[]");
  EXPECT_FALSE(CallMethod(Value(C().IntType), "isArray").front().truthy());
}

TEST(ArrayPinTypes, GivenElementTypeNamesUseBlueprintClassIds) {
  EXPECT_EQ(*CallMethod(Value(C().AnyArrayType), "GetGivenElementTypeName", {Value(C().FloatType)})
                 .front()
                 .asString(),
            "FloatType[]");
  // The element comes in as an argument, and a blueprint class is written by its id; its display
  // name, "Display" here, does not appear.
  EXPECT_EQ(*CallMethod(Value(C().AnyArrayType), "GetGivenElementTypeName", {Value(BlueprintClass(Id("b2")))})
                 .front()
                 .asString(),
            Id("b2") + "[]");
}

TEST(BlueprintPinTypes, CompareByClassId) {
  ClassPtr a = BlueprintClass(Id("a"));
  ClassPtr sameClass = BlueprintClass(Id("a"));
  ClassPtr b = BlueprintClass(Id("b"));
  const ClassPtr& abstract = C().BlueprintType;
  EXPECT_EQ(GetTypeNameText(Value(a)), "BluePrintType");
  // Blueprint classes share the type id of the abstract type, so a type id alone cannot tell two
  // of them apart; the class id has to be compared as well.
  EXPECT_TRUE(GetTypeID(Value(a)) == GetTypeID(Value(abstract)));
  EXPECT_TRUE(IsTypeOf(a, sameClass));
  EXPECT_FALSE(IsTypeOf(a, b));
  // The abstract type fails the first test but passes the second, so code that accepts any
  // blueprint class has to ask the second.
  EXPECT_FALSE(IsTypeOf(a, abstract));
  EXPECT_TRUE(DerivesFrom(a, abstract));
  EXPECT_FALSE(DerivesFrom(a, b));
  EXPECT_FALSE(IsTypeOf(a, C().IntType));  // no class id at all
  // Arrays of two classes share the element type id but not the class id.
  EXPECT_TRUE(IsTypeOf(ArrayOf(a), ArrayOf(b)));
  // The derivation test looks at the elements' class ids, so it is the stricter of the two for
  // arrays of blueprint classes.
  EXPECT_FALSE(DerivesFrom(ArrayOf(a), ArrayOf(b)));
  EXPECT_TRUE(DerivesFrom(ArrayOf(a), ArrayOf(sameClass)));
  EXPECT_EQ(GetRealTypeName(Value(a)), Id("a"));
  EXPECT_EQ(DisplayName(Value(abstract)), "BluePrintType");  // no class name of its own
  EXPECT_EQ(GetRealTypeName(Value(C().IntType)), "IntType");
}

TEST(BlueprintPinTypes, ClassInfoNamesAndTheSceneFlag) {
  // Must be open before the type is made, because the warning is written during creation.
  corelib::LogCapture log;
  ClassPtr type = BlueprintClass(Id("c3"), "Player");
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Warning, "BlueprintClass = " + Id("c3") + ",Player"));
  EXPECT_TRUE(CallMethod(Value(type), "GetClassId").front() == Value(Id("c3")));
  EXPECT_TRUE(CallMethod(Value(type), "IsSameClassId", {Value(Id("c3"))}).front().truthy());
  EXPECT_FALSE(CallMethod(Value(type), "IsSameClassId", {Value(Id("c4"))}).front().truthy());
  EXPECT_EQ(DisplayName(Value(type)), "Player");
  CallMethod(Value(type), "UpdateDisplayName", {Value("Hero")});
  EXPECT_EQ(DisplayName(Value(type)), "Hero");
  EXPECT_FALSE(CallMethod(Value(type), "IsSceneClass").front().truthy());
  // The flag belongs to this class: the one made two lines further down, on the same abstract
  // type, still answers false.
  CallMethod(Value(type), "SetSceneFlag");
  EXPECT_TRUE(CallMethod(Value(type), "IsSceneClass").front().truthy());
  EXPECT_FALSE(CallMethod(Value(BlueprintClass(Id("c5"))), "IsSceneClass").front().truthy());
}

TEST(BlueprintPinTypes, ObjectsAreNeverMade) {
  // Covers the abstract type and a class made from it, as both must refuse construction with the
  // same message.
  for (const ClassPtr& type : {C().BlueprintType, BlueprintClass(Id("d"))}) {
    try {
      Construct(type);
      ADD_FAILURE() << "construction must fail";
    } catch (const Error& e) {
      EXPECT_STREQ(e.what(), "BlueprintType:new() never called !");
    }
  }
}

TEST(BlueprintPinTypes, DeletedClassesShareOneInvalidType) {
  const std::string invalid = Id("0");
  // The invalid type is a field of the abstract class, and its id and name are the same text, so
  // its display name is the id.
  Value deleted = C().BlueprintType->get("INVALID_BLUEPRINT_TYPE");
  ASSERT_TRUE(deleted.isClass());
  EXPECT_TRUE(C().BlueprintType->get("INVALID_CLASS_ID") == Value(invalid));
  EXPECT_TRUE(C().BlueprintType->get("INVALID_CLASS_NAME") == Value(invalid));
  EXPECT_TRUE(CallMethod(deleted, "GetClassId").front() == Value(invalid));
  EXPECT_EQ(DisplayName(deleted), invalid);
  // A class made separately with the invalid id counts as the same type, because the id alone is
  // compared.
  EXPECT_TRUE(IsTypeOf(deleted.asClass(), BlueprintClass(invalid)));
  EXPECT_FALSE(IsTypeOf(deleted.asClass(), BlueprintClass(Id("e"))));
}

TEST(BlueprintPinTypes, LeakDebugLogsCreationAndRelease) {
  corelib::LogCapture log;
  ASSERT_FALSE(BlueprintLeakDebug());  // off in the shipped vocabulary
  BlueprintClass(Id("quiet"));
  EXPECT_EQ(log.Count("BlueprintType new called"), 0u);
  SetBlueprintLeakDebug(true);
  {
    ClassPtr type = BlueprintClass(Id("loud"));
    // A count of one shows that the earlier creation, made with the switch off, left no line.
    ASSERT_EQ(log.Count("^^^^^^^^^ BlueprintType new called:"), 1u);
    std::string line;  // "...:n,n+1"
    for (const auto& l : log.Lines())
      if (l.text.find("new called") != std::string::npos) line = l.text;
    // Takes the text after the first colon. With "7,8" there, n is 7 and the second number must be
    // 8.
    const std::string numbers = line.substr(line.find(':') + 1);
    const std::int64_t n = std::stoll(numbers.substr(0, numbers.find(',')));
    EXPECT_EQ(numbers, std::to_string(n) + "," + std::to_string(n + 1));
    EXPECT_EQ(log.Count("BlueprintType CG called"), 0u);
    // Switched off before the release, whose line is still expected below. This also leaves the
    // switch as the test found it.
    SetBlueprintLeakDebug(false);
    // Drops the reference while the log is still being captured, so the release line can be seen.
    type.reset();
    EXPECT_TRUE(
        log.Contains(corelib::LogLevel::Error, "^^^^^^^^^ BlueprintType CG called:" + std::to_string(n)));
  }
}

TEST(DelegatePinTypes, MatchArgumentListsPositionByPosition) {
  ClassPtr intFloat = Delegate({C().IntType, C().FloatType});
  EXPECT_TRUE(IsTypeOf(intFloat, Delegate({C().IntType, C().FloatType})));
  // The same two types in another order do not match, and neither does a shorter list.
  EXPECT_FALSE(IsTypeOf(intFloat, Delegate({C().FloatType, C().IntType})));
  EXPECT_FALSE(IsTypeOf(intFloat, Delegate({C().IntType})));
  EXPECT_FALSE(IsTypeOf(Delegate({C().PathType}), Delegate({C().Tex2DPathType})));  // no inheritance
  Value defaultType = C().EventDelegateType->get("DEFAULT_DELEGATE_TYPE");
  ASSERT_TRUE(defaultType.isClass());
  // A delegate with an empty argument list matches the default delegate type, though not by being
  // the same class.
  EXPECT_TRUE(IsTypeOf(Delegate({}), defaultType.asClass()));
  EXPECT_FALSE(IsTypeOf(intFloat, C().EventDelegateType));  // the abstract type has no argument list
  EXPECT_TRUE(DerivesFrom(intFloat, C().EventDelegateType));
  EXPECT_FALSE(DerivesFrom(intFloat, Delegate({C().FloatType})));
  EXPECT_TRUE(CallMethod(Value(Construct(C().EventDelegateType)), "GetArgsInfo").front().asTable()->empty());
}

TEST(DelegatePinTypes, DisplayNamesListTheArgumentTypes) {
  // Each argument's display name stands on its own line with a comma after it, the last one
  // included; without arguments only the brackets remain.
  EXPECT_EQ(DisplayName(Value(Delegate({C().IntType}))), "\nEventDelegateType:(\nIntType,\n)");
  EXPECT_EQ(DisplayName(Value(Delegate({C().IntType, ArrayOf(C().FloatType)}))),
            "\nEventDelegateType:(\nIntType,\nFloatType[],\n)");
  EXPECT_EQ(DisplayName(Value(Delegate({}))), "\nEventDelegateType:(\n)");
  auto list = Table::List({Argument(C().BoolType)});
  ClassPtr type = Delegate({});
  CallMethod(Value(type), "SetArgsInfo", {Value(list)});
  EXPECT_TRUE(CallMethod(Value(type), "GetArgsInfo").front() == Value(list));  // the list itself
}

TEST(PathPinTypes, FileTypesPerPathType) {
  struct Case {
    ClassPtr type;
    std::vector<std::string> files;
  };
  // The lists are compared entry by entry, so order counts, and the upper-case spellings are
  // entries of their own.
  const std::vector<std::string> images{"jpg", "png", "tga", "jpeg", "bmp",
                                        "JPG", "PNG", "TGA", "JPEG", "BMP"};
  const Case cases[] = {{C().MatPathType, {"mat"}},          {C().Tex2DPathType, images},
                        {C().TexCubePathType, {"hdr"}},      {C().FboPathType, {"fbo"}},
                        {C().AudioPathType, {"mp3", "ogg"}}, {C().ImageFileFilterType, images}};
  for (const Case& c : cases) {
    SCOPED_TRACE(GetTypeNameText(Value(c.type)));
    TablePtr list = CallMethod(Value(c.type), "GetFileType").front().asTable();
    ASSERT_TRUE(list);
    std::vector<std::string> got;
    // Script lists count from 1, so the loop runs from 1 up to and including the length.
    for (std::int64_t i = 1; i <= list->length(); ++i) got.push_back(*list->at(i).asString());
    EXPECT_EQ(got, c.files);
  }
  EXPECT_TRUE(CallMethod(Value(C().ImageFileFilterType), "GetFileType").front() ==
              CallMethod(Value(C().Tex2DPathType), "GetFileType").front());
  EXPECT_TRUE(CallMethod(Value(C().PathType), "GetFileType").front().isAbsent());
  // Set on a class record, the list reaches its objects and unnamed extensions.
  ClassPtr custom = Extend(C().PathType);
  Value json = Value(Table::List({Value("json")}));
  CallMethod(Value(custom), "SetFileType", {json});
  // The lookup climbs from the object through an unnamed extension to custom, where the list was
  // set.
  EXPECT_TRUE(CallMethod(Value(Construct(Extend(custom))), "GetFileType").front() == json);
}

}  // namespace
}  // namespace glimmora::core::types::pins
