/*
 * Holds the script type catalogue to its keys, their order and the registered names, then checks
 * inheritance tests and the data and accessors of the choice types. ScriptTypes gives the
 * catalogue, whose classes must be the very ones that RttiManager finds by name. Catalogue keys
 * and registered names are separate: a key such as TexWrapType leads to a class registered as
 * TexWarpType. Choices are stored on the classes themselves, so a test either extends a catalogue
 * class or clears what it has put there.
 */
#include <gtest/gtest.h>

#include "core/rtti_manager.h"
#include "core/types/choice_types.h"
#include "core/types/script_types.h"
#include "core/types/type_tests.h"
#include "core/value_names.h"
#include "runtime/runtime.h"
#include "value/error.h"
#include "value/text_form.h"

namespace glimmora::core::types {
namespace {

// Catalogue key -> registered name, in catalogue order. The names are stored in scene bundles and
// blueprint data, misspellings included.
const std::vector<std::pair<std::string, std::string>> kCatalogue = {
    {"BaseType", "BaseType"},
    {"ComboType", "ComboType"},
    {"CheckBoxType", "CheckBoxType"},
    {"ImageButtonType", "ImageButtonType"},
    {"ArrayType", "ArrayType"},
    {"FilePathArrayType", "FilePathArrayType"},
    {"IntType", "IntType"},
    {"FloatType", "FloatType"},
    {"FilePathType", "FilePathType"},
    {"FloatArrayType", "FloatArrayType"},
    {"ReferenceType", "ReferenceReflector"},
    {"ReferenceTypeName", ""},
    {"ReferenceArrayType", "ReferenceArray"},
    {"BoolType", "BoolType"},
    {"StringType", "StringType"},
    {"AnyType", "AnyType"},
    {"AnyArrayType", "AnyArrayType"},
    {"NoneType", "NoneType"},
    {"NotNullType", "NotNuLLType"},
    {"ExecPinType", "ExecPinType"},
    {"ScriptInsRefType", "ScriptInsRefType"},
    {"CameraPostEffectRefType", "CameraPostEffectRefType"},
    {"ComponentType", "ComponentType"},
    {"TexWrapType", "TexWarpType"},
    {"TexFilterType", "TexFilterType"},
    {"TexUsageType", "TexUsageType"},
    {"TexPixelFormatType", "TexPixelformatType"},
    {"ClassifyType", "ClassifyType"},
    {"PlayType", "PlayType"},
    {"PathType", "PathType"},
    {"MatPathType", "MatPathType"},
    {"Tex2DPathType", "Tex2DPathType"},
    {"TexCubePathType", "TexCubePathType"},
    {"FboPathType", "FboPathType"},
    {"AudioPathType", "AudioPathType"},
    {"ImageFileFilterType", "ImageFileFilterType"},
    {"DirectoryFileFilterType", "DirectoryFileFilterType"},
    {"Face106Type", "Face106Type"},
    {"IrisType", "IrisType"},
    {"Advance134Type", "Advance134Type"},
    {"FaceAttributeType", "FaceAttributeType"},
    {"CollisionDataType", "CollisionDataType"},
    {"BlueTextureEntity", "BlueTextureEntity"},
    {"BlueMaterialEntity", "BlueMaterialEntity"},
    {"BlueprintType", "BluePrintType"},
    {"EventDelegateType", "EventDelegateType"},
};

TEST(ScriptTypes, EveryClassIsRegisteredUnderItsExactNameInCatalogueOrder) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  std::vector<std::string> keys;
  // Collects the keys in the order the table yields them, which is the order compared below.
  for (const auto& [k, v] : *c.table) keys.push_back(*k.asString());
  // Must stop the test on a mismatch, as the loop indexes keys by positions in kCatalogue.
  ASSERT_EQ(keys.size(), kCatalogue.size());
  for (size_t i = 0; i < kCatalogue.size(); ++i) {
    const auto& [key, name] = kCatalogue[i];
    SCOPED_TRACE(key);
    EXPECT_EQ(keys[i], key);
    Value entry = c.table->rawget(key);
    // An empty name marks the entry that is not a class: ReferenceTypeName holds the plain text
    // "reference", so the class checks are skipped.
    if (name.empty()) {
      EXPECT_EQ(*entry.asString(), "reference");
      continue;
    }
    ASSERT_TRUE(entry.isClass());
    EXPECT_EQ(GetTypeNameText(entry), name);
    // The lookup by registered name must give the same class as the catalogue, not merely one with
    // an equal name.
    EXPECT_TRUE(runtime::Current().Get<RttiManager>().GetRttiByName(Value(name)) == entry);
    // BaseType is in the list too, so this also relies on a class counting as its own type.
    EXPECT_TRUE(IsType(*entry.asClass(), c.BaseType));
  }
}

TEST(ScriptTypes, CorrectlySpeltNamesOfMisspeltTypesFindNothing) {
  // Called for its effect: with the catalogue in place, an absent result below means that the name
  // is unknown, not that nothing has been registered yet.
  ScriptTypes();
  // These are catalogue keys whose classes are registered under another name, for example
  // ReferenceType as ReferenceReflector. Looking up a key in place of the registered name finds
  // nothing.
  for (const char* name : {"NotNullType", "TexWrapType", "TexPixelFormatType", "BlueprintType",
                           "ReferenceType", "ReferenceArrayType"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(runtime::Current().Get<RttiManager>().GetRttiByName(Value(name)).isAbsent());
  }
}

TEST(ScriptTypes, PinTypesKeepTheObjectTestsUnlessTheyOverrideThem) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  // For path types the plain test already accepts a parent class, unlike the blueprint types,
  // which compare class ids.
  EXPECT_TRUE(TypeIsType(Value(c.Tex2DPathType), Value(c.PathType)));
  EXPECT_TRUE(TypeIsTypeOrDriverType(Value(c.Tex2DPathType), Value(c.PathType)));
  // Two types with the same parent do not match each other, in this test or in the derivation test
  // below.
  EXPECT_FALSE(TypeIsType(Value(c.Tex2DPathType), Value(c.MatPathType)));
  EXPECT_FALSE(TypeIsTypeOrDriverType(Value(c.MatPathType), Value(c.Tex2DPathType)));
  EXPECT_FALSE(
      TypeIsType(Value(c.ImageFileFilterType), Value(c.PathType)));  // a directory filter, not a path
  EXPECT_TRUE(TypeIsType(Value(c.ImageFileFilterType), Value(c.DirectoryFileFilterType)));
  EXPECT_FALSE(CallMethod(Value(c.IntType), "isArray").front().truthy());
  // The constructor arguments have no effect on the text, which is "None" even with 1 and 2 passed
  // in.
  EXPECT_EQ(ToText(Value(Construct(c.NoneType, {Int(1), Int(2)}))), "None");
}

TEST(ScriptTypes, ChoicePinTypesCarryTheirChoices) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  TablePtr components = GetComboData(Value(c.ComponentType), Value()).asTable();
  ASSERT_TRUE(components);
  // The table is keyed by component number with gaps, 4 then 7 then 9, so entries are read by
  // number and not by position.
  const std::vector<std::pair<std::int64_t, std::string>> expected = {{4, "RenderComponent"},
                                                                      {7, "TransformComponent"},
                                                                      {9, "RigidbodyComponent"},
                                                                      {24, "AnimationComponent"},
                                                                      {25, "FrameAnimationComponent"}};
  // With the count equal and each expected entry found, there is no room for an extra choice.
  EXPECT_EQ(components->count(), expected.size());
  for (const auto& [value, name] : expected) EXPECT_EQ(*components->rawget(Int(value)).asString(), name);
  TablePtr play = GetComboData(Value(c.PlayType), Value()).asTable();
  ASSERT_TRUE(play);
  EXPECT_EQ(play->count(), 2u);
  // Choices made per graph node on an unnamed extension stay on that extension.
  ClassPtr perNode = Extend(c.ClassifyType);
  // Values and names are paired by position, so the single pair makes 1 lead to "cat".
  SetComboData(perNode, {Int(1)}, {Value("cat")});
  EXPECT_EQ(*GetComboData(Value(perNode), Value()).asTable()->rawget(Int(1)).asString(), "cat");
  // The parent still has no choices and throws, which shows that the ones set on the extension did
  // not reach the shared class.
  EXPECT_THROW(GetComboData(Value(c.ClassifyType), Value()), Error);
}

TEST(ScriptTypes, ChoiceTypeObjectsKeepEveryAccessorTheyAreGiven) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  // Ignores the object it is given, so reading "got" back proves that the getter was used.
  auto getter = MakeFunction("get", [](const Values&) -> Values { return {Value("got")}; });
  // Stores under a field of its own, so that a write through the setter can be told from a write
  // to the key name.
  auto setter = MakeFunction("set", [](const Values& a) -> Values {
    Arg(a, 0).asTable()->set("_stored", Arg(a, 1));
    return {};
  });
  for (const ClassPtr& type : {c.ComponentType, c.PlayType, c.ClassifyType, c.TexWrapType}) {
    SCOPED_TRACE(GetTypeNameText(Value(type)));
    Value d(Construct(type, {Value(Table::Make()), Value(getter), Value(setter)}));
    // The object now has both a key name and accessors, and the accessors must win: 7 lands in
    // "_stored" while "choice" stays absent.
    CallMethod(d, "SetKeyname", {Value("choice")});
    const Value obj(Table::Make());
    CallMethod(d, "SetValue", {obj, Int(7)});
    EXPECT_EQ(*obj.asTable()->get("_stored").asInteger(), 7);
    EXPECT_TRUE(obj.asTable()->get("choice").isAbsent());
    EXPECT_EQ(*CallMethod(d, "GetValue", {obj}).front().asString(), "got");
  }
}

TEST(ScriptTypes, TextureChoicesExistOnlyOnceTheEditorHandsThemOver) {
  const ScriptTypeCatalogue& c = ScriptTypes();
  // Outside the editor the texture choice types carry no data.
  for (const ClassPtr& t : {c.TexWrapType, c.TexFilterType, c.TexUsageType, c.TexPixelFormatType})
    EXPECT_THROW(GetComboData(Value(t), Value()), Error) << GetTypeNameText(Value(t));
  // Each list of values goes with a list of names by position: wrap value 1 is second, and so is
  // "Clamp".
  TextureChoiceDefinitions editor;
  editor.wrapValues = {Int(0), Int(1)};
  editor.wrapNames = {Value("Repeat"), Value("Clamp")};
  editor.filterValues = {Int(0)};
  editor.filterNames = {Value("Linear")};
  editor.usageValues = {Int(0)};
  editor.usageNames = {Value("Static")};
  editor.pixelFormatValues = {Int(3)};
  editor.pixelFormatNames = {Value("RGBA8")};
  // Writes the choices to the shared catalogue classes, so they would stay for later tests if the
  // loop at the end did not clear them.
  ApplyEditorTextureChoices(editor);
  // EXPECT lets the test carry on after a mismatch, so the clean-up below is still reached.
  EXPECT_EQ(*GetComboData(Value(c.TexWrapType), Value()).asTable()->rawget(Int(1)).asString(), "Clamp");
  // The lookup goes by value, not position: the only pixel format is found under 3.
  EXPECT_EQ(*GetComboData(Value(c.TexPixelFormatType), Value()).asTable()->rawget(Int(3)).asString(),
            "RGBA8");
  // Leave the catalogue as the runtime has it outside the editor.
  for (const ClassPtr& t : {c.TexWrapType, c.TexFilterType, c.TexUsageType, c.TexPixelFormatType})
    t->rawset("funcGetComboData", Value());
}

}  // namespace
}  // namespace glimmora::core::types
