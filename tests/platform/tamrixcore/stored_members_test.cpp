// The members that scene bundles store and fill, set by name as the bundle reader sets them.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"
#include "value/table.h"

namespace glimmora::tamrixcore {
namespace {

using StoredMembers = EngineTest;
// Gives access to native objects by member name, through the class table that the runtime holds.
// The tests write a member with Set and then check the object through its C++ methods, or change
// the object and read the member with Get. Lists and boxes travel as tables, and some members have
// effects beyond storing a value: a post effect list attaches effects to a camera, and a texture's
// reference name makes it stand for whatever is bound to that name.
value::ClassTable& Members() {
  return runtime::Current().Get<value::ClassTable>();
}

TEST_F(StoredMembers, ACamerasPostEffectListComesBackOnAnotherCamera) {
  ScenePtr scene = scenes.CreateScene("cameras");
  auto from =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  auto to = std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  PostEffectPtr on = from->CreatePostEffect(), off = from->CreatePostEffect();
  off->Disable();
  // Reading the member builds a list whose entries are tables with the effect under PostEffect and
  // its state under Status. Positions start at 1, so entry 2 is the disabled effect.
  value::TablePtr list = Members().Get(*from, "PosteffctList").asTable();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->length(), 2);
  EXPECT_EQ(list->rawget(1).asTable()->rawget("PostEffect").asHandle(), on);
  // Status says the effect is attached; a disabled effect is attached too and keeps its own Active.
  EXPECT_EQ(list->rawget(2).asTable()->rawget("Status").asBoolean(), true);

  // The entries hold the effects themselves and not descriptions of them, so setting the list on
  // another camera moves them: they now name the new camera as their owner and the first camera's
  // list becomes empty.
  EXPECT_TRUE(Members().Set(*to, "PosteffctList", value::Value(list)));
  EXPECT_EQ(to->PostEffects(), (std::vector<PostEffectPtr>{on, off}));
  EXPECT_EQ(on->GetCamera(), to);
  EXPECT_FALSE(off->isEnabled());
  EXPECT_TRUE(from->PostEffects().empty());

  // An entry whose Status is false is not attached.
  auto third =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  // Changes the entry inside the same list table that was used before, so the next Set sees the
  // first effect as attached and the second as not.
  list->rawget(2).asTable()->rawset("Status", value::Bool(false));
  EXPECT_TRUE(Members().Set(*third, "PosteffctList", value::Value(list)));
  EXPECT_EQ(third->PostEffects(), std::vector<PostEffectPtr>{on});
}

TEST_F(StoredMembers, PostEffectEntitiesTakeActivityAndParametersByName) {
  ScenePtr scene = scenes.CreateScene("effects");
  auto camera =
      std::static_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  PostEffectPtr effect = camera->CreatePostEffect();
  // The script path is pushed before CreateResource, which needs it to load the effect; the
  // members are set by name only afterwards.
  effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  ASSERT_TRUE(effect->CreateResource());
  auto parameters = value::Table::Make();
  parameters->rawset("Intensity", value::Num(0.25));
  EXPECT_TRUE(Members().Set(*effect, "Parameters", value::Value(parameters)));
  EXPECT_TRUE(Members().Set(*effect, "Queue", value::Int(3)));
  EXPECT_TRUE(Members().Set(*effect, "Active", value::Bool(false)));
  // The parameter set through the table is found by its name on the effect. 0.25 is exact in
  // binary, so the comparison needs no tolerance.
  EXPECT_DOUBLE_EQ(*effect->GetParameter("Intensity").asNumber(), 0.25);
  EXPECT_NE(effect->Parameters(), parameters);  // a copy: the stored table stays the caller's
  EXPECT_EQ(effect->Queue(), 3);
  EXPECT_FALSE(effect->Active());
  // The path comes back as a list of metadata objects, not as a plain string, and holds the one
  // entry pushed above.
  value::TablePtr script = Members().Get(*effect, "ScriptPath").asTable();
  ASSERT_EQ(script->length(), 1);
  EXPECT_EQ(script->rawget(1).asHandleOf<PathMetadata>()->Path, "comm:script/posteffect/lut.lua");
}

TEST_F(StoredMembers, MaterialsRendersAndScriptsFilledByName) {
  auto material = std::make_shared<MaterialEntity>();
  EXPECT_EQ(*Members().Get(*material, "Version").asInteger(), 2);
  // Filling SourceMetadata by name takes the place of pushing the path: CreateResource below
  // succeeds with it, and GetPath returns it.
  auto sources = value::Table::List(
      {value::Value(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"))});
  EXPECT_TRUE(Members().Set(*material, "SourceMetadata", value::Value(sources)));
  ASSERT_TRUE(material->CreateResource());
  EXPECT_EQ(material->GetPath(), "comm:documents/material/flatcolor.material");
  EXPECT_EQ(Members().Get(*material, "SourceMetadata").asTable()->length(), 1);
  // Set after the material was created, and the new path is what GetShaderPath returns from then
  // on.
  EXPECT_TRUE(
      Members().Set(*material, "ShaderPath", value::Value("comm:documents/material/shaders/b.shader")));
  EXPECT_EQ(material->GetShaderPath(), "comm:documents/material/shaders/b.shader");

  ScenePtr scene = scenes.CreateScene("renders");
  auto render =
      std::static_pointer_cast<RenderComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_RENDER));
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  // The table and GetMaterial both count from 1, so entry 1 and GetMaterial(1) must be the same
  // object.
  value::TablePtr materials = Members().Get(*render, "MaterialEntities").asTable();
  EXPECT_EQ(materials->rawget(1).asHandle(), render->GetMaterial(1));
  EXPECT_TRUE(Members().Get(*render, "BindBox").isAbsent());  // no mesh yet: an empty box
  auto box = value::Table::Make();
  box->rawset("Min", value::Value(maths::vector3(-1, -2, -3)));
  box->rawset("Max", value::Value(maths::vector3(1, 2, 3)));
  // Written as OriginalBindBox here and read as BindBox below: the two names lead to the same box.
  // The corners travel as a table with Min and Max.
  EXPECT_TRUE(Members().Set(*render, "OriginalBindBox", value::Value(box)));
  EXPECT_EQ(render->GetBindBox().max, maths::vector3(1, 2, 3));
  value::TablePtr back = Members().Get(*render, "BindBox").asTable();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(*back->rawget("Min").as<maths::vector3>(), maths::vector3(-1, -2, -3));
  auto broken = value::Table::Make();
  broken->rawset("Min", value::Value(maths::vector3(0)));
  Members().Set(*render, "BindBox", value::Value(broken));  // refused: no Max
  // The half-filled table must not have changed anything: had its Min been taken over, the lower
  // corner would now be (0, 0, 0).
  EXPECT_EQ(render->GetBindBox().min, maths::vector3(-1, -2, -3));

  auto script =
      std::static_pointer_cast<ScriptComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_SCRIPT));
  // The instance is stored under its script path, and that path is the key by which the Instances
  // table gives it back.
  script->InsertInstance(value::Value("behaviour"), "scrs:behavior/spin.lua");
  EXPECT_EQ(*Members().Get(*script, "Instances").asTable()->rawget("scrs:behavior/spin.lua").asString(),
            "behaviour");
}

TEST_F(StoredMembers, ATextureMadeByTypeNameStandsForTheRegisteredNameItStores) {
  // Creates the object from its type name alone, as a reader does that knows classes only by name.
  // The cast then confirms that the result really is a texture.
  const value::NativePtr made = Members().Newinstance("TextureEntity", nullptr);
  auto texture = std::dynamic_pointer_cast<TextureEntity>(made);
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(Members().Set(*texture, "ReferenceName", value::Value("")));
  EXPECT_FALSE(texture->isNamed()) << "no name: the texture stays as it is";
  EXPECT_TRUE(Members().Set(*texture, "ReferenceName", value::Value("LAST_QUEUE_TEXTURE")));
  texture->CreateResource();
  EXPECT_EQ(Members().Get(*texture, "ReferenceName"), value::Value("LAST_QUEUE_TEXTURE"));
  // Creating the resource for a name that has no texture behind it is not an error; Resolve gives
  // null until something is bound.
  EXPECT_EQ(texture->Resolve(), nullptr) << "nothing bound to the name yet";

  // A texture with content of its own: 2 by 2 pixels with four bytes each make the 16 bytes passed
  // in.
  auto shown = std::make_shared<TextureEntity>();
  shown->PushMetadata(
      std::make_shared<TextureBufferMetadata>(maths::vector2{2, 2}, std::vector<std::uint8_t>(16, 9)));
  shown->CreateResource();
  // A separate entity that carries the same name. The binding is made through this one, so it can
  // reach the first texture only by way of the shared name.
  auto key = std::make_shared<TextureEntity>();
  key->PushMetadata(std::make_shared<TextureReferenceMetadata>("LAST_QUEUE_TEXTURE"));
  key->CreateResource();
  // Redirects the name to the filled texture after the first texture was created, which shows that
  // Resolve looks the name up when called and does not keep an earlier null.
  ASSERT_TRUE(engine.GetResourceSystem().RedirectResource(key, shown));
  EXPECT_EQ(texture->Resolve(), shown) << "a binding after it was made reaches it";
}

}  // namespace
}  // namespace glimmora::tamrixcore
