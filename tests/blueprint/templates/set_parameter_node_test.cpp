/*
 * Calls a node's type lookup and setter directly, with no graph compiled or run, and reads back
 * either the material's parameters or the warning kept on the node. The fixture builds materials
 * from an inline definition, so the names and types the node can find are known. One node serves
 * all calls of a test, so errorWarning has to be read before the next call replaces it.
 */
#include "blueprint/templates/set_parameter_node.h"

#include <gtest/gtest.h>

#include "blueprint/graph/graph_fixture.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"

namespace glimmora::blueprint {
namespace {

using tamrixcore::MaterialPtr;
using value::Value;

constexpr const char* kStickerQuad = "comm:documents/editor_shaders/2d/sticker_quad.material";

class SetParameterTest : public testing::GraphTest {
 protected:
  SetParameterTest() {
    BlueNodeClassPtr cls = BlueNodeClass::Define<SetParameterNode>();
    rt->Get<BlueNodeClasses>().Register("tests.nodes.set_parameter", cls);
    node = std::static_pointer_cast<SetParameterNode>(
        bp->AddBluePrintNode(Value("tests.nodes.set_parameter"), 0, 0));
  }
  MaterialPtr Material(const std::string& shader = {}) {
    auto material = std::make_shared<tamrixcore::MaterialEntity>();
    // The definition gives _Alpha one number, _Tint three and _MainTex a 2D texture. A name
    // outside it, such as _Missing, counts as unknown.
    material->PushMetadata(std::make_shared<tamrixcore::StringBufferMetadata>(
        "#MATERIAL_DEFINE First\nPARAMETERS = { _Alpha = 0.5, _Tint = 1 1 1, _MainTex = TEXTURE2D }\n"
        "#END_DEFINE\n"));
    // The job type is chosen before CreateResource because the tests use the material at once,
    // with no wait for a load.
    material->SetJobType(tamrixcore::JT_SYNCHRONOUS);
    material->CreateResource();
    if (!shader.empty()) material->ChangeShaderPath(shader);
    return material;
  }
  int Slot(const char* name) { return engine.GetMaterialSystem().GetParameterSlot(name); }
  // The node's two steps over (material, name, value) with the type the node handles.
  void Set(const Value& material, const char* name, const Value& value, tamrixcore::MaterialValueType right) {
    const value::Values args{material, Value(name), value};
    // The looked-up type goes straight into the setter, while right is the type the node claims to
    // handle. Passing a different right is how a test provokes a mismatch.
    node->SetParameter(args, node->GetParameterType(args), right);
  }

  tamrixcore::Engine& engine = rt->Get<tamrixcore::Engine>();
  std::shared_ptr<SetParameterNode> node;
};

TEST_F(SetParameterTest, ASettableParameterOfTheRightTypeIsSet) {
  MaterialPtr material = Material();
  Set(Value(material), "_Tint", Value(maths::vector3(0.5f)), tamrixcore::VT_VEC3);
  EXPECT_FALSE(node->errorWarning);
  EXPECT_EQ(material->GetParameter(Slot("_Tint")), Value(maths::vector3(0.5f)));
}

TEST_F(SetParameterTest, WhatGoesWrongIsKeptInTheWarningAndNothingIsSet) {
  MaterialPtr material = Material();
  Set(Value(), "_Tint", Value(maths::vector3(1.0f)), tamrixcore::VT_VEC3);
  EXPECT_EQ(node->errorWarning, "there is no MaterialEntity");
  Set(Value(material), "_Missing", value::Num(1), tamrixcore::VT_FLOAT);
  EXPECT_EQ(node->errorWarning, "there isnt parameter named _Missing");
  // _Alpha is declared with the single number 0.5, so VT_VEC3 is refused although the value passed
  // is itself a number.
  Set(Value(material), "_Alpha", value::Num(1), tamrixcore::VT_VEC3);
  EXPECT_EQ(node->errorWarning, "parameter type not matched!");
  // Parameters() lists values that were set, not declared defaults, so it stays empty despite the
  // three declarations.
  EXPECT_TRUE(material->Parameters().empty());
}

TEST_F(SetParameterTest, ATextureOnTheStickerQuadAlsoSetsItsAspect) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The buffer holds four bytes per texel: 256 * 128 * 4 = 131072.
  ASSERT_TRUE(
      texture->ChangeTextureBuffer(maths::vector2(256, 128), std::vector<std::uint8_t>(256 * 128 * 4)));
  MaterialPtr sticker = Material(kStickerQuad),
              other = Material("comm:documents/material/flatcolor.material");
  Set(Value(sticker), "_MainTex", Value(texture), tamrixcore::VT_TEXTURE2D);
  Set(Value(other), "_MainTex", Value(texture), tamrixcore::VT_TEXTURE2D);
  EXPECT_EQ(sticker->GetParameter(Slot("_MainTex")), Value(texture));
  // Width over height: 256 / 128 = 2.
  EXPECT_EQ(sticker->GetParameter(Slot("_TexAspect")), Value(maths::vector1(2.0f)));
  EXPECT_EQ(other->GetParameter(Slot("_MainTex")), Value(texture));
  EXPECT_EQ(other->Parameters().size(), 1u) << "only the named parameter changes";
}

}  // namespace
}  // namespace glimmora::blueprint
