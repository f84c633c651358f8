/*
 * Pins down the built-in registry entries: their order, and how defaults, literals, copies and
 * created values come out for each kind of type. Create turns a stored form such as a path, a
 * device name or a table into a live value, while GetLiteral gives what may stand as a literal,
 * which for references is just the self marker. A refused creation usually logs an error and
 * returns an empty Value, though directory filters return an empty table. Device resources and
 * choice lists are set up inside the tests that need them, before the call that reads them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "blueprint/core/builtin_types.h"
#include "blueprint/core/type_queries.h"
#include "blueprint/support/blueprint_fixture.h"
#include "blueprint_defined/bluedefined.h"
#include "core/types/choice_types.h"
#include "core/types/pins/blueprint_type.h"
#include "core/types/type_tests.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/text_form.h"

namespace glimmora::blueprint {
namespace {

using testing::BlueprintTest;
using value::Value;

class BuiltinTypes : public BlueprintTest {
 protected:
  void SetUp() override { InitBlueSingle(); }
};

TEST_F(BuiltinTypes, EntriesAreRegisteredInOrder) {
  const std::vector<std::string> expected = {"BoolType",
                                             "IntType",
                                             "FloatType",
                                             "StringType",
                                             "vector1",
                                             "vector2",
                                             "vector3",
                                             "vector4",
                                             "Color",
                                             "Quaternion",
                                             "DirectoryFileFilterType",
                                             "CheckBoxType",
                                             "ComboType",
                                             "PathType",
                                             "FilePathType",
                                             "BaseType",
                                             "TexFilterType",
                                             "MaterialEntity",
                                             "TextureEntity",
                                             "AnyType",
                                             "AnyArrayType",
                                             "NoneType",
                                             "NotNuLLType",
                                             "BlueSelf",
                                             "Node",
                                             "CameraComponent",
                                             "FrameAnimationComponent",
                                             "TransformComponent",
                                             "AnimationComponent",
                                             "ClassifyComponent",
                                             "RecognitionComponent",
                                             "BluePrintType",
                                             "EventDelegateType"};
  std::vector<std::string> keys;
  for (const auto& [key, entry] : Rtti().GetMap()) keys.push_back(key);
  // Vectors compare position by position, so the map must iterate in registration order. An entry
  // that is added or moved needs the same change at the same place in the expected list.
  EXPECT_EQ(keys, expected);
  ASSERT_NE(Rtti().DefaultCpp(), nullptr);
  // The fallback entry is held outside the map, which is why it is missing from the list above,
  // and it carries no type of its own.
  EXPECT_EQ(Rtti().DefaultCpp()->rtti, Value());
}

TEST_F(BuiltinTypes, TextLiteralsCarryTheEmptyTextMarker) {
  const Value text(c.StringType);
  // Only GetLiteral swaps an empty text for the EMPTY_STRING constant; other texts pass unchanged,
  // and Dup below leaves the empty text as it is. The default of the type is the constant too.
  EXPECT_EQ(Rtti().GetLiteral(text, Value("")), Value(blueprint_defined::EMPTY_STRING));
  EXPECT_EQ(Rtti().GetLiteral(text, Value("abc")), Value("abc"));
  EXPECT_EQ(Rtti().Dup(text, Value("")), Value(""));
  EXPECT_EQ(Rtti().GetDefault(text), Value(blueprint_defined::EMPTY_STRING));
}

TEST_F(BuiltinTypes, MathsValuesAreCopiedByComponents) {
  const Value vector3 = MathsType("vector3");
  Value made = Rtti().Create(vector3, Value(maths::vector3(1, 2, 3)));
  ASSERT_NE(made.as<maths::vector3>(), nullptr);
  EXPECT_EQ(*made.as<maths::vector3>(), maths::vector3(1, 2, 3));
  // The table names only "r" and "a". The components that are left out become 0, so the copy is
  // {0.5, 0, 0, 1}, and it is a real maths::Color and no longer a table.
  value::TablePtr stored = value::Table::Make();
  stored->rawset("r", value::Num(0.5));
  stored->rawset("a", value::Num(1.0));
  Value color = Rtti().Dup(MathsType("Color"), Value(stored));
  ASSERT_NE(color.as<maths::Color>(), nullptr);
  EXPECT_EQ(*color.as<maths::Color>(), (maths::Color{0.5f, 0.0f, 0.0f, 1.0f}));
  EXPECT_EQ(*Rtti().GetDefault(MathsType("Color")).as<maths::Color>(), (maths::Color{0, 0, 0, 0}));
  // Unlike the colour above, the default quaternion is not all zeros: its first component is 1.
  EXPECT_EQ(*Rtti().GetDefault(MathsType("Quaternion")).as<maths::Quaternion>(),
            maths::Quaternion(1, 0, 0, 0));
}

TEST_F(BuiltinTypes, MarkerTypesCannotBeCreated) {
  // Marker types exist to be recognised, so creating one from input is refused with an error and
  // an empty Value. GetDefault on NoneType does give an instance of the marker.
  EXPECT_EQ(Rtti().Create(Value(c.AnyType), Value("x")), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "AnyType: create invalid operation "));
  EXPECT_EQ(Rtti().Create(Value(c.EventDelegateType), Value()), Value());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "EventDelegateType: create invalid operation "));
  EXPECT_TRUE(IsExactlyOf(Rtti().GetDefault(Value(c.NoneType)), Value(c.NoneType)));
}

TEST_F(BuiltinTypes, ReferencesKeepOnlyTheSelfMarkerAsLiteral) {
  const Value nodeType = NativeTypeValue(tamrixcore::Node::Type());
  auto node = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  // A node cannot be written as a literal, so the result is empty. The self marker can, and comes
  // back as a new instance of its class.
  EXPECT_EQ(Rtti().GetLiteral(nodeType, Value(node)), Value());
  Value self(Markers().BlueSelf());
  Value literal = Rtti().GetLiteral(nodeType, self);
  EXPECT_TRUE(IsExactlyOf(literal, Value(Markers().BlueSelfClass())));
  EXPECT_NE(literal.address(), self.address());
  // Dup hands back the same node: a reference type copies the reference and does not clone the
  // object.
  EXPECT_EQ(Rtti().Dup(nodeType, Value(node)), Value(node));
  EXPECT_EQ(Rtti().GetTypeInfo(nodeType), Value(c.ReferenceType));
}

TEST_F(BuiltinTypes, ChoiceTypesDefaultToTheirFirstChoice) {
  EXPECT_EQ(Rtti().GetDefault(Value(c.TexFilterType)), Value());  // no choices outside the editor
  // The choices are set on a derived class, so the call is not made on the shared ClassifyType.
  value::ClassPtr choices = core::Extend(c.ClassifyType);
  core::CallMethod(
      Value(choices), "SetData",
      {Value(value::Table::List({value::Int(7), value::Int(3)})), Value(value::Table::List({"a", "b"}))});
  // The default is the first value in list order, 7, and not the smallest, 3; the labels "a" and
  // "b" play no part in it.
  EXPECT_EQ(Rtti().GetDefault(Value(choices)), value::Int(7));
  EXPECT_EQ(Rtti().GetDefault(Value(c.CheckBoxType)), value::Int(0));
}

TEST_F(BuiltinTypes, DirectoryFiltersAssembleEveryPath) {
  value::TablePtr filter = value::Table::Make();
  filter->rawset("a", Value("comm:x.png"));
  Value made = Rtti().Create(Value(c.ImageFileFilterType), Value(filter));
  ASSERT_TRUE(made.isTable());
  // The key "a" is kept and only its value is turned from the "comm:" form into a full path.
  EXPECT_TRUE(made.asTable()->rawget("a").asString()->ends_with("/x.png"));
  // Input that is not a table logs an error but still gives an empty table, so the result can be
  // walked like any other filter.
  Value refused = Rtti().Create(Value(c.DirectoryFileFilterType), Value("x"));
  EXPECT_TRUE(refused.isTable() && refused.asTable()->empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "[input] directory file filter with non-input"));
  Value copy = Rtti().Dup(Value(c.DirectoryFileFilterType), Value(value::Table::List({"p", "q"})));
  EXPECT_EQ(copy.asTable()->length(), 2);
}

TEST_F(BuiltinTypes, TexturesAreMadeByExtensionAndDeviceName) {
  const Value textureType = NativeTypeValue(tamrixcore::TextureEntity::Type());
  // The default texture is a device name and not a path, so Create has to tell the two forms
  // apart.
  EXPECT_EQ(Rtti().GetDefault(textureType), Value("DEVICE_CAPTURE"));
  auto camera = std::make_shared<tamrixcore::TextureEntity>();
  // The resource must be pushed before Create runs: a name that is known as a device gives a
  // texture that refers to it by name, while an unknown one is taken as a path, as the last case
  // shows.
  engine::DeviceResource::PushDeviceResource("DEVICE_CAPTURE", Value(camera));
  auto shown = Rtti().Create(textureType, Value("DEVICE_CAPTURE")).asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->GetSource(), tamrixcore::TextureEntity::Source::Reference);
  EXPECT_EQ(shown->GetReferenceName(), "DEVICE_CAPTURE");
  // An unknown name without extension is a plain texture of that path.
  auto plain = Rtti().Create(textureType, Value("NOT_A_DEVICE")).asHandleOf<tamrixcore::TextureEntity>();
  ASSERT_TRUE(plain);
  EXPECT_NE(plain->GetSource(), tamrixcore::TextureEntity::Source::Reference);
}

TEST_F(BuiltinTypes, MaterialsAreMadeAtOnceFromTheirPath) {
  const Value materialType = NativeTypeValue(tamrixcore::MaterialEntity::Type());
  // The default of a material is a path text and not a material; Create is the step that loads
  // one.
  Value path = Rtti().GetDefault(materialType);
  EXPECT_EQ(path, Value("comm:documents/material/unlit.mat"));
  auto material = Rtti()
                      .Create(materialType, Value("comm:documents/material/flatcolor.material"))
                      .asHandleOf<tamrixcore::MaterialEntity>();
  ASSERT_TRUE(material);
  // The material is ready as soon as Create returns because its job type is synchronous; no frame
  // or wait is needed before it is used.
  EXPECT_TRUE(material->isReady());
  EXPECT_TRUE(material->GetPath().ends_with("documents/material/flatcolor.material"));
  EXPECT_EQ(material->GetJobType(), tamrixcore::JT_SYNCHRONOUS);
  // A material whose file is missing is still answered; the engine reports the file.
  auto missing =
      Rtti().Create(materialType, Value("comm:no/such.material")).asHandleOf<tamrixcore::MaterialEntity>();
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->isReady());
  // This path climbs out of the "comm:" root and gives an empty Value. That differs from a missing
  // file below the root, which still gives a material that is not ready.
  EXPECT_EQ(Rtti().Create(materialType, Value("comm:../../etc/passwd")), Value());
}

TEST_F(BuiltinTypes, ClassValuesComeFromTheNodesBlueprint) {
  Value classType = ClassType("Blue_cls");
  EXPECT_EQ(Rtti().GetDefault(classType), Value());
  // Class types keep the BlueprintSelf marker as their literal, whereas node references keep
  // BlueSelf. Other input, such as the text "x", gives an empty Value.
  Value marker(Markers().BlueprintSelf());
  EXPECT_EQ(Rtti().GetLiteral(classType, marker), marker);
  EXPECT_EQ(Rtti().GetLiteral(classType, Value("x")), Value());

  auto node = std::make_shared<tamrixcore::Node>(tamrixcore::CT_NODE, nullptr);
  // The cast does not check the type at run time, so it relies on CT_BLUEPRINT making a
  // ScriptComponent. A null result stays null and is caught by the assertion.
  auto component =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(node->CreateComponent(tamrixcore::CT_BLUEPRINT));
  ASSERT_TRUE(component);
  value::TablePtr blueprint = testing::MakeBlueprint("Blue_cls", "Cls");
  component->AddInstance("bp", Value(blueprint));
  // Create looks through the node's script component for a blueprint and returns that table
  // itself, provided its class id equals the id of the requested type.
  EXPECT_EQ(Rtti().Create(classType, Value(node)), Value(blueprint));
  // The node holds "Blue_cls", so asking for "Blue_other" returns an empty Value and logs both
  // ids.
  EXPECT_EQ(Rtti().Create(ClassType("Blue_other"), Value(node)), Value());
  EXPECT_TRUE(
      log.Contains(corelib::LogLevel::Error, "Class ID not matched actual:Blue_cls wanted:Blue_other"));
  // The shared pointer still holds the node object after Release, but the node no longer yields a
  // blueprint, so Create must answer with an empty Value.
  node->Release();
  EXPECT_EQ(Rtti().Create(classType, Value(node)), Value());
}

TEST_F(BuiltinTypes, TheTextureFilterDescriptorListsTheEditorsFilters) {
  // This descriptor is built before editor mode is switched on and lists nothing; the second one
  // is built afterwards, once the filters have been set.
  value::Value outside = Value(core::Construct(TexFilterReflectType()));
  EXPECT_TRUE(core::types::GetComboData(outside, Value()).asTable()->empty());
  SetEditor(true);
  value::ClassPtr filters = c.TexFilterType;
  // The choices are set on the shared TexFilterType class itself, so its own field is saved first.
  // It is put back before the ASSERT below, which would leave the test early on failure.
  value::Value kept = filters->rawget("funcGetComboData");
  core::CallMethod(Value(filters), "SetData",
                   {Value(value::Table::List({value::Int(0), value::Int(1)})),
                    Value(value::Table::List({"Nearest", "Linear"}))});
  value::Value inside = Value(core::Construct(TexFilterReflectType()));
  value::TablePtr list = core::types::GetComboData(inside, Value()).asTable();
  filters->rawset("funcGetComboData", kept);
  ASSERT_EQ(list->length(), 2);
  // Rows are gathered by label because their order is not part of the check: "key" holds the shown
  // text and "value" the number, so "Linear" must lead to 1 and "Nearest" to 0.
  std::map<std::string, Value> byName;
  for (std::int64_t i = 1; i <= 2; ++i)
    byName[value::ToText(list->at(i).asTable()->get("key"))] = list->at(i).asTable()->get("value");
  EXPECT_EQ(byName["Linear"], value::Int(1));
  EXPECT_EQ(byName["Nearest"], value::Int(0));
}

}  // namespace
}  // namespace glimmora::blueprint
