// A resource entity belongs to the engine that made it: its parameter slots, name bindings and
// attachments are that engine's, whichever runtime is current when it is used.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine_fixture.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/post_effect_service.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/text_set.h"
#include "runtime/runtime.h"
#include "testing/runtime_per_test.h"

namespace glimmora::tamrixcore {
namespace {

using EntityEngine = EngineTest;

// Makes a material from inline definition text, so no material file takes part. The metadata and
// the synchronous job type have to be in place before CreateResource: the callers look at
// isReady() and the parameters straight afterwards, without waiting. The text declares a single
// parameter, "_OwnStrength".
MaterialPtr MaterialFromText(Engine& owner) {
  auto material = std::make_shared<MaterialEntity>(owner);
  material->PushMetadata(std::make_shared<StringBufferMetadata>(
      "#MATERIAL_DEFINE Only\nPARAMETERS = { _OwnStrength = 0.5 }\n#END_DEFINE\n"));
  material->SetJobType(JT_SYNCHRONOUS);
  material->CreateResource();
  return material;
}

// Makes a texture that holds a name and no pixels. Its size is that of the texture which the
// owner's resource system has bound to the name through RedirectResource.
TexturePtr Named(Engine& owner, const char* name) {
  auto texture = std::make_shared<TextureEntity>(owner);
  texture->PushMetadata(std::make_shared<TextureReferenceMetadata>(name));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Makes a square texture with four bytes a pixel, every byte 9, so side 3 needs 36 bytes. The
// tests tell textures apart by size alone, and the content is of no account.
TexturePtr Buffer(Engine& owner, int side) {
  auto texture = std::make_shared<TextureEntity>(owner);
  texture->PushMetadata(std::make_shared<TextureBufferMetadata>(
      maths::vector2(side, side), std::vector<std::uint8_t>(static_cast<std::size_t>(side * side * 4), 9)));
  texture->SetJobType(JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Makes a post effect that hangs on no camera, so the service of the given engine is the only way
// a script agent can reach it.
PostEffectPtr LutEffect(Engine& owner) {
  auto effect = std::make_shared<PostEffectEntity>(owner);
  effect->PushMetadata(std::make_shared<PathMetadata>("comm:script/posteffect/lut.lua"));
  effect->CreateResource();
  return effect;
}

TEST_F(EntityEngine, EachRuntimesEntitiesUseTheirOwnEngineWhileTheOtherIsCurrent) {
  runtime::Runtime& outer = runtime::Current();
  Engine& outerEngine = engine;
  // A TestRuntime is current from here on, which is why the outer runtime is fetched before it.
  testing::TestRuntime own;
  Engine& ownEngine = own->Get<Engine>();
  // Every later check compares the two engines and would mean nothing if they were one.
  ASSERT_NE(&ownEngine, &outerEngine);

  const MaterialPtr ownMaterial = MaterialFromText(ownEngine);
  const TexturePtr ownNamed = Named(ownEngine, "SHARED_NAME");
  // Both engines bind the same name, here to a side of 3 and below to 5, so a lookup through the
  // wrong engine shows up as a wrong size.
  ownEngine.GetResourceSystem().RedirectResource(ownNamed, Buffer(ownEngine, 3));
  {
    // Makes the outer runtime current up to the closing brace, while the entities made above still
    // belong to the other engine.
    runtime::RuntimeScope scope(outer);
    const MaterialPtr outerMaterial = MaterialFromText(outerEngine);
    const TexturePtr outerNamed = Named(outerEngine, "SHARED_NAME");
    outerEngine.GetResourceSystem().RedirectResource(outerNamed, Buffer(outerEngine, 5));

    // With the outer runtime current, the own material names its slots in its own engine.
    ASSERT_TRUE(ownMaterial->isReady());
    // A parameter name gets its slot on first use. The name occurs nowhere else in this test, so
    // the engine that knows it afterwards is the one the material asked.
    ownMaterial->SetParameter("_OnlyOwn", value::Num(2));
    EXPECT_NE(ownEngine.GetMaterialSystem().FindParameterSlot("_OnlyOwn"), IMaterialSystem::SLOT_ERROR);
    EXPECT_EQ(outerEngine.GetMaterialSystem().FindParameterSlot("_OnlyOwn"), IMaterialSystem::SLOT_ERROR);
    EXPECT_EQ(ownMaterial->GetParameter("_OnlyOwn"), value::Num(2));
    EXPECT_TRUE(ownMaterial->hasParameter("_OwnStrength"));
    EXPECT_TRUE(outerMaterial->hasParameter("_OwnStrength"));

    // Each name resolves through the bindings of its texture's engine.
    EXPECT_EQ(ownNamed->GetSize(), maths::vector2(3.0f));
    EXPECT_EQ(outerNamed->GetSize(), maths::vector2(5.0f));

    // A target follows the views of its own engine's resource system.
    auto target = std::make_shared<RenderTargetEntity>(ownEngine);
    // The target is made while the outer runtime is current, so its colour attachment can only be
    // found if creation and lookup both go through the engine passed in.
    target->PushMetadata(std::make_shared<RenderTargetMetadata>(
        RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0.0f, 0.0f, 4.0f, 4.0f), maths::vector2(4.0f)));
    target->SetJobType(JT_SYNCHRONOUS);
    ASSERT_TRUE(target->CreateResource());
    const TexturePtr colour = target->GetAttachment(TA_COLOR_0);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetSize(), maths::vector2(4.0f));
  }
}

TEST_F(EntityEngine, AnEnginesScriptAgentReachesTheEffectsOfItsOwnServiceWhileTheOtherIsCurrent) {
  runtime::Runtime& outer = runtime::Current();
  const PostEffectPtr outerEffect = LutEffect(engine);
  testing::TestRuntime own;
  Engine& ownEngine = own->Get<Engine>();
  const PostEffectPtr ownEffect = LutEffect(ownEngine);
  ASSERT_TRUE(outerEffect->isHeldByService());
  ASSERT_TRUE(ownEffect->isHeldByService());
  runtime::RuntimeScope scope(outer);

  // Handles are counted per runtime, so both effects may answer to the same one.
  PostEffectScriptAgent& agent = ownEngine.GetPostEffectService().GetScriptAgent();
  // If the two handles are equal, an agent that asked the current runtime's service would set the
  // outer effect. The check that the outer effect has no "Intensity" rules that out.
  const std::int64_t handle = ownEffect->GetPostEffectHandle();
  EXPECT_TRUE(agent.SetPostEffectParameter(handle, "Intensity", value::Num(0.7)));
  EXPECT_EQ(ownEffect->GetParameter("Intensity"), value::Num(0.7));
  EXPECT_TRUE(outerEffect->GetParameter("Intensity").isAbsent());
  const value::TablePtr parameters = agent.GetPostEffectParameters(handle).asTable();
  ASSERT_NE(parameters, nullptr);
  EXPECT_EQ(parameters->rawget("Intensity"), value::Num(0.7));
}

TEST_F(EntityEngine, ARenderReadsAUniformByTheSlotNamesOfItsMaterialsEngine) {
  runtime::Runtime& outer = runtime::Current();
  testing::TestRuntime own;
  Engine& ownEngine = own->Get<Engine>();
  const MaterialPtr material = MaterialFromText(ownEngine);
  ASSERT_TRUE(material->isReady());
  material->SetParameter("_OnlyOwn", value::Num(2));
  auto render = std::make_shared<RenderComponent>(nullptr);
  // Puts the material at index 1. Index 2 stays empty and is read below as an absent value.
  ASSERT_TRUE(render->ChangeMaterial(material, 1));
  runtime::RuntimeScope scope(outer);

  // The current engine has no slot for the name, so the value read next must have been found
  // through the material's engine.
  EXPECT_EQ(engine.GetMaterialSystem().FindParameterSlot("_OnlyOwn"), IMaterialSystem::SLOT_ERROR);
  EXPECT_EQ(render->GetUniformValue(1, "_OnlyOwn"), value::Num(2));
  EXPECT_TRUE(render->GetUniformValue(2, "_OnlyOwn").isAbsent()) << "no material at that index";
}

TEST_F(EntityEngine, ATextSetLaysOutItsPicturesInItsOwnEngineWhileTheOtherIsCurrent) {
  runtime::Runtime& outer = runtime::Current();
  testing::TestRuntime own;
  Engine& ownEngine = own->Get<Engine>();
  auto set = std::make_shared<TextSetEntity>();  // made while the own runtime is current
  set->PushMetadata(std::make_shared<PathMetadata>(""));
  set->SetJobType(JT_SYNCHRONOUS);
  ASSERT_TRUE(set->CreateResource());
  // The string is inserted while its own runtime is current, but GetText asks for the picture only
  // after the switch.
  const int id = set->InsertString("Ab");
  runtime::RuntimeScope scope(outer);

  const TextStringPtr text = set->GetText(id, maths::vector2(0.0f, 16.0f), false, false);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(text->GetTextureEntity(), nullptr);
  // The picture's texture is compared by engine address, since its size or content would look the
  // same from either engine.
  EXPECT_EQ(&text->GetTextureEntity()->GetEngine(), &ownEngine);
}

TEST_F(EntityEngine, TheBareFormTakesTheEngineOfTheRuntimeCurrentWhenItIsMade) {
  runtime::Runtime& outer = runtime::Current();
  testing::TestRuntime own;
  Engine& ownEngine = own->Get<Engine>();
  auto material = std::make_shared<MaterialEntity>();  // made while the own runtime is current
  // The optional lets the scope begin after the material is made. Being declared after the
  // runtime, it is also destroyed first, so the switch is undone while both runtimes exist.
  std::optional<runtime::RuntimeScope> scope;
  scope.emplace(outer);
  // The first use of the name comes after the switch, so the slot shows which engine the material
  // kept from its construction.
  material->SetParameter("_BareOwn", value::Num(1));
  EXPECT_NE(ownEngine.GetMaterialSystem().FindParameterSlot("_BareOwn"), IMaterialSystem::SLOT_ERROR);
  EXPECT_EQ(engine.GetMaterialSystem().FindParameterSlot("_BareOwn"), IMaterialSystem::SLOT_ERROR);
}

}  // namespace
}  // namespace glimmora::tamrixcore
