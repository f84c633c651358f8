// A material's declared parameters and materials made ahead of their first use.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "value/class_table.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

using MaterialProperties = EngineTest;

// Builds a material from text held in memory. The job type is set before CreateResource so that
// the load has run by the time the caller looks at the material. The result of CreateResource is
// not checked here: text that does not parse still gives the caller a material to ask.
MaterialPtr FromText(const std::string& text) {
  auto material = std::make_shared<MaterialEntity>();
  material->PushMetadata(std::make_shared<StringBufferMetadata>(text));
  material->SetJobType(JT_SYNCHRONOUS);
  material->CreateResource();
  return material;
}

TEST_F(MaterialProperties, DeclaredParametersAnswerTheirTypeBySlot) {
  // The form of each default decides the declared type: one number is a float, two, three and four
  // numbers are vectors of that size, and RANGE 0 2 1 is a float range whose first two numbers are
  // its floor 0 and ceiling 2.
  auto material = FromText(
      "#MATERIAL_DEFINE First\n"
      "PARAMETERS = { _Alpha = 0.5, _Offset = 0 0, _Tint = 1 1 1, _Color = 1 1 1 1,\n"
      "  _Strength = RANGE 0 2 1, _MainTex = TEXTURE2D, _Sky = TEXTURECUBE }\n"
      "#END_DEFINE\n"
      "#MATERIAL_DEFINE Second\n"
      "PARAMETERS = { _OnlyInSecond = 1 }\n"
      "#END_DEFINE\n");
  ASSERT_TRUE(material->isReady());
  auto& slots = engine.GetMaterialSystem();
  const std::pair<const char*, MaterialValueType> cases[] = {
      {"_Alpha", VT_FLOAT},         {"_Offset", VT_VEC2},       {"_Tint", VT_VEC3},      {"_Color", VT_VEC4},
      {"_Strength", VT_FLOATRANGE}, {"_MainTex", VT_TEXTURE2D}, {"_Sky", VT_TEXTURECUBE}};
  for (const auto& [name, type] : cases) {
    // Slots are numbered by the material system, not by the material, so a name is turned into its
    // slot first and the material is then asked about that slot.
    const int slot = slots.GetParameterSlot(name);
    ASSERT_TRUE(material->HasDefProperty(slot)) << name;
    ASSERT_NE(material->GetDefProperty(slot), nullptr);
    EXPECT_EQ(material->GetDefProperty(slot)->GetParserType(), type) << name;
    EXPECT_EQ(material->GetDefProperty(slot)->GetName(), name);
  }
  const FloatRange& range = material->GetDefProperty(slots.GetParameterSlot("_Strength"))->GetFloatRange();
  EXPECT_EQ(range.floor, 0.0f);
  EXPECT_EQ(range.ceil, 2.0f);
  // Only the first define (the one drawn with) declares; unknown slots declare nothing.
  EXPECT_FALSE(material->HasDefProperty(slots.NewParameterSlot(UNIFORM, "_OnlyInSecond")));
  EXPECT_FALSE(material->HasDefProperty(0));
  // An undeclared slot answers null, so a caller checks HasDefProperty or the pointer before
  // reading the type. NewParameterSlot supplies a slot for the name, which makes the null an
  // answer about this material's declarations.
  EXPECT_EQ(material->GetDefProperty(slots.NewParameterSlot(UNIFORM, "_NotDeclared")), nullptr);
}

TEST_F(MaterialProperties, MaterialFilesDeclareTheirParameters) {
  auto material = std::make_shared<MaterialEntity>();
  material->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  ASSERT_TRUE(material->CreateResource());
  const int slot = engine.GetMaterialSystem().GetParameterSlot("FLAT_COLOR");
  ASSERT_TRUE(material->HasDefProperty(slot));
  EXPECT_EQ(material->GetDefProperty(slot)->GetParserType(), VT_VEC4);
}

TEST_F(MaterialProperties, TextThatDoesNotParseDeclaresNothing) {
  // The capture has to exist before FromText, because the text is parsed inside that call and the
  // error is logged there.
  corelib::LogCapture log;
  auto material = FromText("not a material");
  EXPECT_TRUE(material->DefProperties().empty());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "material text line 1"));
}

TEST_F(MaterialProperties, PreloadingMakesAMaterialOncePerPath) {
  auto& materials = engine.GetMaterialSystem();
  EXPECT_TRUE(materials.Preloading("comm:documents/material/flatcolor.material"));
  // The path is given without its "comm:" prefix here and with it further down; both spellings
  // reach the same material.
  auto kept = materials.GetPreloaded("documents/material/flatcolor.material");
  ASSERT_NE(kept, nullptr);
  EXPECT_TRUE(kept->isReady());
  // A second request for the same path also answers true, so true means the material is there, not
  // that it was made by this call. Comparing the pointers shows that nothing was made again.
  EXPECT_TRUE(materials.Preloading("comm:documents/material/flatcolor.material"));
  EXPECT_EQ(materials.GetPreloaded("comm:documents/material/flatcolor.material"), kept) << "made once";

  // Capturing begins after the successful calls, so the message found below can only come from the
  // path that has no file.
  corelib::LogCapture log;
  EXPECT_FALSE(materials.Preloading("comm:documents/material/none.material"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error,
                           "cannot find the material file comm:documents/material/none.material"));
  // A failed path leaves no entry behind, so a lookup gives null and not a half-made material.
  EXPECT_EQ(materials.GetPreloaded("comm:documents/material/none.material"), nullptr);
  EXPECT_FALSE(materials.Preloading(""));

  // Reset drops the system's entries and releases the materials themselves. The test still owns a
  // pointer in kept, so the object is alive and can be asked: isReleased speaks of its resource,
  // not of its lifetime.
  engine.Reset();
  EXPECT_EQ(materials.GetPreloaded("comm:documents/material/flatcolor.material"), nullptr);
  EXPECT_TRUE(kept->isReleased());
}

// What scripts reach: a node's children, a render's materials, and a material's parameter by name as
// its author left it (the texture entity of the slot, which names its file, else the value).
TEST_F(MaterialProperties, ScriptsReadChildrenMaterialsAndAuthoredParameters) {
  const value::ClassTable& classes = runtime::Current().Get<value::ClassTable>();
  // Calls a bound operation the way a method call does: the operation is found by name on the
  // object's class, the object goes in front of the arguments, and the first returned value is the
  // answer. An operation that is missing or returns nothing gives an empty value.
  const auto call = [&](const std::shared_ptr<value::NativeObject>& self, const char* name,
                        value::Values args) {
    const value::FunctionPtr op = classes.FindOperation(*self, name);
    EXPECT_TRUE(op) << name;
    args.insert(args.begin(), value::Value(self));
    const value::Values answer = op ? op->body(args) : value::Values{};
    return answer.empty() ? value::Value() : answer.front();
  };
  const ScenePtr scene = scenes.CreateScene("materials");
  const NodePtr parent = scene->CreateNode(CT_NODE), first = scene->CreateNode(CT_NODE),
                second = scene->CreateNode(CT_NODE);
  parent->AttachNode(first);
  parent->AttachNode(second);
  const value::TablePtr children = call(parent, "GetChildrens", {}).asTable();
  ASSERT_TRUE(children);
  ASSERT_EQ(children->length(), 2);
  // The table handed to scripts counts from 1 and keeps the order in which the children were
  // attached.
  EXPECT_EQ(children->rawget(1).asHandleOf<Node>(), first);
  EXPECT_EQ(children->rawget(2).asHandleOf<Node>(), second);

  auto render = std::static_pointer_cast<RenderComponent>(first->CreateComponent(CT_RENDER));
  auto material = std::make_shared<MaterialEntity>();
  // The material set at index 1 comes back as entry 1 of the table read below.
  ASSERT_TRUE(render->ChangeMaterial(material, 1));
  const value::TablePtr materials = call(render, "GetMaterialEntities", {}).asTable();
  ASSERT_TRUE(materials);
  ASSERT_EQ(materials->length(), 1);
  EXPECT_EQ(materials->rawget(1).asHandleOf<MaterialEntity>(), material);

  material->SetParameter("_Tint", value::Value(maths::vector4(0.5f, 0.25f, 1.0f, 1.0f)));
  auto picture = std::make_shared<TextureEntity>();
  picture->PushMetadata(std::make_shared<TextureFileMetadata>("comm:documents/texture/img.jpg"));
  picture->CreateResource();
  const int slot = engine.GetMaterialSystem().NewParameterSlot(UNIFORM, "_Picture");
  material->SetTexture(slot, picture);
  // The slot now has both a texture and a vector, and the vector is written last. GetParameter
  // must still answer the texture, so the choice does not depend on which was set later.
  material->SetParameter(slot, value::Value(maths::vector4(9, 9, 9, 9)));
  struct Case {
    const char* name;
    value::Value expected;
  };
  // The three cases are a plain value, a slot where the texture wins over the value, and a name
  // for which no slot was asked, which gives an empty value.
  for (const Case& c : {Case{"_Tint", value::Value(maths::vector4(0.5f, 0.25f, 1.0f, 1.0f))},
                        Case{"_Picture", value::Value(std::static_pointer_cast<TextureEntity>(picture))},
                        Case{"_NeverNamedAnywhere", value::Value()}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(call(material, "GetParameter", {value::Value(c.name)}), c.expected);
  }
  // The path comes back exactly as it was pushed, prefix included.
  EXPECT_EQ(material->GetParameter(std::string_view("_Picture")).asHandleOf<TextureEntity>()->GetPath(),
            "comm:documents/texture/img.jpg")
      << "the texture names its file";
  scenes.DeleteScene(scene);
}

}  // namespace
}  // namespace glimmora::tamrixcore
