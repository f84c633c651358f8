// The members that scene bundles store and fill, set by name as the bundle reader sets them.
#include <gtest/gtest.h>

#include "core/value/native_members.h"
#include "core/value/table.h"
#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"

namespace glimmora::tamrixcore {
namespace {

using StoredMembers = EngineTest;
core::NativeMembers& Members() {
  return core::NativeMembers::Instance();
}

TEST_F(StoredMembers, ACamerasPostEffectListComesBackOnAnotherCamera) {
  ScenePtr scene = scenes.CreateScene("cameras");
  auto from =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  auto to = std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  PostEffectPtr on = from->CreatePostEffect(), off = from->CreatePostEffect();
  off->Disable();
  core::TablePtr list = Members().Get(*from, "PosteffctList").asTable();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->length(), 2);
  EXPECT_EQ(list->rawget(1).asTable()->rawget("PostEffect").asHandle(), on);
  // Status says the effect is attached; a disabled effect is attached too and keeps its own Active.
  EXPECT_EQ(list->rawget(2).asTable()->rawget("Status").asBoolean(), true);

  EXPECT_TRUE(Members().Set(*to, "PosteffctList", core::Value(list)));
  EXPECT_EQ(to->PostEffects(), (std::vector<PostEffectPtr>{on, off}));
  EXPECT_EQ(on->GetCamera(), to);
  EXPECT_FALSE(off->isEnabled());
  EXPECT_TRUE(from->PostEffects().empty());

  // An entry whose Status is false is not attached.
  auto third =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  list->rawget(2).asTable()->rawset("Status", core::Bool(false));
  EXPECT_TRUE(Members().Set(*third, "PosteffctList", core::Value(list)));
  EXPECT_EQ(third->PostEffects(), std::vector<PostEffectPtr>{on});
}

TEST_F(StoredMembers, PostEffectEntitiesTakeActivityAndParametersByName) {
  ScenePtr scene = scenes.CreateScene("effects");
  auto camera =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  PostEffectPtr effect = camera->CreatePostEffect();
  effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  ASSERT_TRUE(effect->CreateResource());
  auto parameters = core::Table::Make();
  parameters->rawset("Intensity", core::Num(0.25));
  EXPECT_TRUE(Members().Set(*effect, "Parameters", core::Value(parameters)));
  EXPECT_TRUE(Members().Set(*effect, "Queue", core::Int(3)));
  EXPECT_TRUE(Members().Set(*effect, "Active", core::Bool(false)));
  EXPECT_DOUBLE_EQ(*effect->GetParameter("Intensity").asNumber(), 0.25);
  EXPECT_NE(effect->Parameters(), parameters);  // a copy: the stored table stays the caller's
  EXPECT_EQ(effect->Queue(), 3);
  EXPECT_FALSE(effect->Active());
  core::TablePtr script = Members().Get(*effect, "ScriptPath").asTable();
  ASSERT_EQ(script->length(), 1);
  EXPECT_EQ(script->rawget(1).asHandleOf<PathMetadata>()->Path, "comm:script/posteffect/lut.lua");
}

TEST_F(StoredMembers, MaterialsRendersAndScriptsFilledByName) {
  auto material = std::make_shared<MaterialEntity>();
  EXPECT_EQ(*Members().Get(*material, "Version").asInteger(), 2);
  auto sources = core::Table::List(
      {core::Value(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"))});
  EXPECT_TRUE(Members().Set(*material, "SourceMetadata", core::Value(sources)));
  ASSERT_TRUE(material->CreateResource());
  EXPECT_EQ(material->GetPath(), "comm:documents/material/flatcolor.material");
  EXPECT_EQ(Members().Get(*material, "SourceMetadata").asTable()->length(), 1);
  EXPECT_TRUE(
      Members().Set(*material, "ShaderPath", core::Value("comm:documents/material/shaders/b.shader")));
  EXPECT_EQ(material->GetShaderPath(), "comm:documents/material/shaders/b.shader");

  ScenePtr scene = scenes.CreateScene("renders");
  auto render =
      std::static_pointer_cast<RenderComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_RENDER));
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  core::TablePtr materials = Members().Get(*render, "MaterialEntities").asTable();
  EXPECT_EQ(materials->rawget(1).asHandle(), render->GetMaterial(1));
  EXPECT_TRUE(Members().Get(*render, "BindBox").isAbsent());  // no mesh yet: an empty box
  auto box = core::Table::Make();
  box->rawset("Min", core::Value(maths::vector3(-1, -2, -3)));
  box->rawset("Max", core::Value(maths::vector3(1, 2, 3)));
  EXPECT_TRUE(Members().Set(*render, "OriginalBindBox", core::Value(box)));
  EXPECT_EQ(render->GetBindBox().max, maths::vector3(1, 2, 3));
  core::TablePtr back = Members().Get(*render, "BindBox").asTable();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back->rawget("Min").as<maths::vector3>(), maths::vector3(-1, -2, -3));
  auto broken = core::Table::Make();
  broken->rawset("Min", core::Value(maths::vector3(0)));
  Members().Set(*render, "BindBox", core::Value(broken));  // refused: no Max
  EXPECT_EQ(render->GetBindBox().min, maths::vector3(-1, -2, -3));

  auto script =
      std::static_pointer_cast<ScriptComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SCRIPT));
  script->InsertInstance(core::Value("behaviour"), "scrs:behavior/spin.lua");
  EXPECT_EQ(*Members().Get(*script, "Instances").asTable()->rawget("scrs:behavior/spin.lua").asString(),
            "behaviour");
}

}  // namespace
}  // namespace glimmora::tamrixcore
