// The engine layer's particle actor: its default set-up, editing operations, resources, the scene
// factory and its bundle hooks.
#include <gtest/gtest.h>

#include "bundle_loading/bundle_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/nodes/native_node_access.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/particle_actor.h"
#include "engine/nodes/script_actors.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/scene.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"

namespace glimmora::engine::test {
namespace {

using value::Value;
using M = tamrixcore::ParticleModifier;

// Checks the particle actor through its C++ interface: what a new actor contains, how edits reach
// the modifier and affectors, which shader slots and resources it sets up, and how it is stored
// and loaded. The fixture installs the engine layer and makes a scene; the tests that need an
// actor make their own from it. An actor is a script table with a native emitter behind it, so
// many checks compare the two sides: the actor's lists of affectors and curves against what the
// emitter and its modifier hold. The last two tests cover the bundle path, where stored attributes
// are written back through filler hooks.
class ParticleActorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixengine(runtime::Current());
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("particles");
  }
  ScenePtr scene;
};

TEST_F(ParticleActorTest, ANewNodeHasTheDefaultSetUp) {
  auto actor = ParticleActor::Make(glimmora::testing::Classes(), scene);
  ASSERT_TRUE(actor->Emitter());
  EXPECT_EQ(actor->Emitter()->GetHostScene(), scene);
  EXPECT_EQ(core::GetNativeScript(*actor->Emitter()), std::static_pointer_cast<value::Table>(actor))
      << "the emitter links back to its actor";
  // The codes are sorted before the comparison, so the test does not depend on the order in which
  // the table is walked.
  std::vector<std::int64_t> codes;
  for (const auto& [key, value] : *actor->AffectorList()) codes.push_back(*key.asInteger());
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(codes, (std::vector<std::int64_t>{0, 1, 2, 4, 6, 12, 13, 21, 22, 23, 24, 26}));
  // These codes are listed but switched off, which leaves 23, the cone, as the shape that decides
  // where particles go.
  for (int off : {22, 24, 26}) EXPECT_FALSE(actor->Affector(off)->isEnabled()) << off;
  EXPECT_TRUE(actor->Affector(23)->isEnabled());
  // No circle is made by default, so code 25 gives null until AddCircleAffector is called.
  EXPECT_FALSE(actor->Affector(25));
  EXPECT_EQ(actor->Affector(1)->GetRange().max.x, 2.0f);
  int curves = 0;
  // Entries whose value is absent are left out of the count.
  for (const auto& entry : *actor->CurveList()) curves += entry.second.isAbsent() ? 0 : 1;
  EXPECT_EQ(curves, 12);
  ASSERT_TRUE(actor->Modifier());
  EXPECT_EQ(actor->Modifier()->GetPointsCount(M::PARAM_SCALE), 2);
  EXPECT_FLOAT_EQ(actor->Modifier()->Interpolate(M::PARAM_ALPHA, 0.5), 1.0f);
  EXPECT_EQ(actor->Modifier()->GetColorPointCount(), 2);
  EXPECT_EQ(actor->Modifier()->GetGravity(), maths::vector3(0.0f));
  EXPECT_TRUE(actor->Emitter()->isInitialized());
  EXPECT_TRUE(actor->GetBillboardRender()->MaterialEntities().empty()) << "no material before CreateResource";

  // The cone of 25 degrees is the one shape in force: particles leave within it.
  actor->Update(0.5);
  // Without this the loop below would pass on an empty list.
  ASSERT_GT(actor->Emitter()->GetParticleCount(), 0u);
  // The cone opens around +y. The cosine of 25 degrees is about 0.906, so a unit direction inside
  // the cone has a y above 0.9.
  for (const maths::vector3& d : actor->Emitter()->Particles().direction) EXPECT_GT(d.y, 0.9f);
}

TEST_F(ParticleActorTest, EditingOperationsReachTheModifierAndTheAffectors) {
  auto actor = ParticleActor::Make(glimmora::testing::Classes(), scene);
  // The default set has no circle, so this adds a new code and replaces nothing.
  actor->AddCircleAffector({0, 0, 0}, 0.2, 1);
  ASSERT_TRUE(actor->Affector(25));
  actor->DisableAffector(25);
  EXPECT_FALSE(actor->Affector(25)->isEnabled());
  tamrixcore::AffectorPtr first = actor->Affector(4);
  actor->AddSizeAffector(0.5, 0.5);
  EXPECT_NE(actor->Affector(4), first) << "the second replaces the entry; the first stays attached";
  // 12 default affectors, the circle and the second size affector make 14; the replaced size
  // affector is still among them.
  EXPECT_EQ(actor->Emitter()->GetAffectors().size(), 14u);
  actor->EnableAffector(99);  // nothing listed: nothing happens

  EXPECT_EQ(actor->GetCurveRange(M::PARAM_ANIMATION_FRAME), maths::vector2(0, 1));
  // The frame range is worked out from the tiles of affector 21 when asked for: setting 4 by 2
  // moves the upper bound from 1 to 8 with no further call.
  actor->Affector(21)->SetTiles({4, 2});
  EXPECT_EQ(actor->GetCurveRange(M::PARAM_ANIMATION_FRAME), maths::vector2(0, 8));
  EXPECT_EQ(actor->GetCurveRange(M::PARAM_ROT_Y), maths::vector2(-360, 360));
  EXPECT_FALSE(actor->GetCurveRange(M::PARAM_HUE)) << "outside the curve table";

  // The node's argument order differs from the modifier's.
  core::CallMethod(
      Value(std::static_pointer_cast<value::Table>(actor)), "AddCurvePoint",
      {value::Int(M::PARAM_ALPHA), value::Int(tamrixcore::TANGENT_FREE), value::Num(0.5),
       value::Int(tamrixcore::TANGENT_LINEAR), value::Num(-0.5), Value(maths::vector2(0.3f, 0.8f))});
  M& m = *actor->Modifier();
  // The point was added at 0.3 and is looked up at 0.31, so the lookup does not need the exact
  // position.
  const int i = m.GetCurvePointIndex(M::PARAM_ALPHA, 0.31);
  EXPECT_EQ(m.GetPointPosition(M::PARAM_ALPHA, i), maths::vector2(0.3f, 0.8f));
  // The call passes the left mode and tangent (free, 0.5), then the right ones (linear, -0.5), and
  // the position last. Opposite signs and different modes make a mix-up of the sides visible.
  EXPECT_DOUBLE_EQ(m.GetPointLeftTangent(M::PARAM_ALPHA, i), 0.5);
  EXPECT_DOUBLE_EQ(m.GetPointRightTangent(M::PARAM_ALPHA, i), -0.5);
  EXPECT_EQ(m.GetPointRightTangentMode(M::PARAM_ALPHA, i), tamrixcore::TANGENT_LINEAR);

  actor->RemoveCurve(M::PARAM_SCALE);
  EXPECT_FALSE(m.GetCurve(M::PARAM_SCALE));
  // RemoveCurve clears the curve in the modifier but not the actor's list, which is keyed by the
  // parameter number as text. Code that walks the list cannot take an entry as proof that the
  // curve exists.
  EXPECT_FALSE(actor->CurveList()->get(std::to_string(M::PARAM_SCALE)).isAbsent()) << "the entry stays";
}

TEST_F(ParticleActorTest, TheNineShaderSlotsAreRegisteredInOrder) {
  auto& materials = runtime::Current().Get<Engine>().GetMaterialSystem();
  // The order of this array is the expected order of registration.
  const char* names[] = {"COLOR_ALPHA",
                         "EMITTER_AGE",
                         "PARTICLE_COLOR",
                         "PARTICLE_OFFEET",
                         "PARTICLE_SPEED",
                         "PARTICLE_STRETCH",
                         "PARTICLE_GLOBAL_OFFSET",
                         "PARTICLE_GLOBAL_SCALE",
                         "PARTICLE_GLOBAL_ROTATION_MATRIX"};
  // The slots are registered anew after a reset, so that their order comes from
  // InstallParticleActor alone. `materials` was taken before the reset and is used after it, so
  // Reset has to keep that same object.
  runtime::Current().Get<Engine>().Reset();
  InstallParticleActor(runtime::Current());
  // Starting from 0 with a strict comparison demands a positive first slot and rising ones after
  // it; gaps between them are allowed.
  int previous = 0;
  for (const char* name : names) {
    const int slot = materials.FindParameterSlot(name);
    EXPECT_GT(slot, previous) << name;
    previous = slot;
  }
  EXPECT_EQ(materials.GetSlotKind(materials.FindParameterSlot("PARTICLE_STRETCH")), tamrixcore::INTERNAL);
  EXPECT_EQ(materials.GetSlotKind(materials.FindParameterSlot("PARTICLE_GLOBAL_SCALE")), tamrixcore::UNIFORM);
}

TEST_F(ParticleActorTest, CreateResourceGivesTheMaterialBindBoxAndGlobals) {
  auto actor = ParticleActor::Make(glimmora::testing::Classes(), scene);
  EXPECT_TRUE(actor->CreateResource());
  tamrixcore::RenderPtr billboard = actor->GetBillboardRender();
  // An ASSERT, because the next line reads the material at index 1.
  ASSERT_EQ(billboard->MaterialEntities().size(), 1u);
  EXPECT_EQ(billboard->GetMaterial(1)->GetPath(), ParticleActor::kDefaultMaterial);
  EXPECT_EQ(billboard->GetBindBox().max, maths::vector3(0.1f, 0.1f, 0.1f));
  EXPECT_EQ(billboard->GetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().FindParameterSlot(
                "PARTICLE_GLOBAL_SCALE")),
            Value(maths::vector3(1.0f)));
  // CreateResource gives the global scale a value but leaves the rotation matrix unset, so a
  // reader of this slot must expect an absent value.
  EXPECT_TRUE(billboard
                  ->GetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().FindParameterSlot(
                      "PARTICLE_GLOBAL_ROTATION_MATRIX"))
                  .isAbsent());
  // The scene's factory makes particle nodes; a stand-alone one has no scene.
  const Value made = CallOperation(Value(scene), "CreateParticleNode")[0];
  EXPECT_EQ(core::GetTypeNameText(made), "ParticleNode");
  EXPECT_FALSE(ParticleActor::Make(glimmora::testing::Classes(), nullptr)->Emitter()->GetHostScene());
}

TEST_F(ParticleActorTest, AStoredLayerAboveTwoToTheThirtyTwoSurvivesASaveAndALoad) {
  auto actor = ParticleActor::Make(glimmora::testing::Classes(), scene);
  // Bits 40, 2 and 0. A path that kept 32 bits would bring back 5.
  const tamrixcore::LayerMask layer = (1ull << 40) | 5u;
  actor->Emitter()->SetLayer(layer);
  actor->Emitter()->SetName("sparks");
  // The emitter is stored here and not the actor, so this covers the native node's own attributes.
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(Value(actor->Emitter()));
  ASSERT_TRUE(memory);
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Prefab, Value(scene));
  ASSERT_TRUE(result.ok());
  tamrixcore::NodePtr copy;
  // The node list counts from 1. Entries that are not CPU emitters give null and are skipped.
  for (std::int64_t i = 1; i <= result.nodes->length(); ++i)
    if (auto node = result.nodes->at(i).asHandleOf<tamrixcore::CPUEmitter>()) copy = node;
  ASSERT_TRUE(copy);
  // Makes sure the name and layer below are read from a loaded node and not from the original.
  EXPECT_NE(copy, actor->Emitter());
  EXPECT_EQ(copy->GetName(), "sparks");
  EXPECT_EQ(copy->Layer(), layer);

  // The hook itself takes the decimal text.
  auto emitter = tamrixcore::CPUEmitter::MakeFreeStanding();
  auto attributes = value::Table::Make();
  // The layer is handed over as text, 2^33 + 1, which does not fit in 32 bits.
  attributes->set("Layer", Value("8589934593"));
  FillStoredEmitter(runtime::Current().Get<value::ClassTable>(), Value(emitter), Value(attributes));
  EXPECT_EQ(emitter->Layer(), 8589934593ull);
}

TEST_F(ParticleActorTest, TheStoredActorsHookAttachesTheChildrenOfEveryChildNodesAttribute) {
  auto actor = ParticleActor::Make(glimmora::testing::Classes(), scene);
  value::TablePtr child = core::Construct(GenericNode::Class(glimmora::testing::Classes()), {Value(scene)});
  auto children = value::Table::Make();
  children->push(Value(child));
  auto attributes = value::Table::Make();
  // The hook goes by "ChildNodes" appearing within the attribute's name, so this longer name must
  // be picked up too.
  attributes->set("OtherChildNodesOfMine", Value(children));
  auto nodes = value::Table::Make();
  // The filler is found by the class name and comes back as a pointer, checked before it is called
  // below.
  const core::bundle::MemberFiller* fill =
      runtime::Current().Get<core::bundle::BundleSystem>().FindMemberFiller("ParticleNode");
  ASSERT_TRUE(fill);
  (*fill)(Value(std::static_pointer_cast<value::Table>(actor)), Value(attributes), Value(nodes));
  // The child is a script table; its native node sits in the field "node", and that is what gets a
  // parent.
  auto childNode = std::dynamic_pointer_cast<Node>(child->rawget("node").asHandle());
  EXPECT_EQ(childNode->GetParent(), actor->Emitter());
  // The hook appends the actor itself to the list of loaded nodes, once, and does not add the
  // child.
  ASSERT_EQ(nodes->length(), 1);
  EXPECT_EQ(nodes->at(1).asTable(), std::static_pointer_cast<value::Table>(actor));
}

}  // namespace
}  // namespace glimmora::engine::test
