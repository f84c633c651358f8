// The bundle hooks of the engine's native types: which hooks each stored type name has, and what the
// fillers and finishing hooks do with the members the reader collected.
#include <gtest/gtest.h>

#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/bundle/member_list.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "core/types/script_types.h"
#include "engine/bundle_hooks/native_type_hooks.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/nodes/node_lifecycle.h"
#include "engine/scene/scene_extension.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/animation_component.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/mesh_components.h"
#include "platform/tamrixcore/morpher_component.h"
#include "platform/tamrixcore/particle_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/post_effect_entity.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::engine {
namespace {

using core::bundle::BundleSystem;
using value::Bool;
using value::Int;
using value::Table;
using value::TablePtr;
using value::Value;

// Makes a fresh table on each call, so calls can be nested to build stored lists and sub-tables
// without sharing anything. Entries go in with rawset in the order written, so a key given twice
// would keep its last value.
TablePtr Map(std::initializer_list<std::pair<const char*, Value>> entries) {
  TablePtr map = Table::Make();
  for (const auto& [k, v] : entries) map->rawset(k, v);
  return map;
}

// Each test gets its own scene and node table, but the bundle system and the engine belong to the
// current runtime, so whatever a test changes there is not undone by this fixture.
class NativeTypeHooks : public ::testing::Test {
 protected:
  // The tamrixengine call comes before the engine is asked for a scene; its return value is not
  // used, so only its effect on the runtime matters here.
  void SetUp() override {
    tamrixengine(runtime::Current());
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("hooks");
  }
  // Picks the filler by the object's own type name, so a test cannot hand an object to another
  // type's filler by mistake. When no filler is found, the ASSERT returns from this helper only:
  // the calling test goes on with an unfilled object and its later expectations run as well.
  void Fill(const Value& object, const TablePtr& attributes) {
    const auto* filler = system.FindMemberFiller(core::GetTypeNameText(object));
    ASSERT_NE(filler, nullptr) << core::GetTypeNameText(object);
    (*filler)(object, Value(attributes), Value(nodes));
  }

  // Bound while the fixture is constructed, which is before SetUp runs, so the lookup must work
  // before the tamrixengine call. It is a reference, so hooks added later are seen through it.
  BundleSystem& system = runtime::Current().Get<BundleSystem>();
  ScenePtr scene;
  // Passed as the third argument of the fillers. No test here puts anything in it.
  TablePtr nodes = Table::Make();
};

// Which hooks a stored type name has: filler, child creator, load finished, save started, save
// finished.
struct Hooks {
  // Rows are initialised by position, so the order of these fields must match the columns of the
  // table in the test below.
  const char* type;
  bool filler, child, loadFinished, saveStarted, saveFinished;
};

TEST_F(NativeTypeHooks, EachStoredTypeNameHasItsHooks) {
  const Hooks table[] = {
      {"Node", true, false, false, false, false},
      {"TextNode", true, false, false, false, false},
      {"SDFTextNode", true, false, false, false, false},
      {"CameraComponent", true, false, false, false, false},
      {"VRCameraComponent", true, false, false, false, false},
      {"RenderComponent", true, false, false, false, false},
      {"TrailRenderComponent", true, false, false, false, false},
      {"TrailsRenderComponent", true, false, false, false, false},
      {"MaterialEntity", true, false, false, false, false},
      {"PostEffectEntity", true, false, false, false, false},
      {"RenderTargetEntity", true, false, false, false, false},
      {"TextureEntity", true, false, false, false, false},
      {"ScriptComponent", true, true, true, false, false},
      {"BlueprintComponent", true, true, false, false, false},
      {"AnimationComponent", true, false, true, true, true},
      {"MorpherComponent", true, false, true, false, false},
      {"ClothComponent", true, false, false, true, false},
      {"SCGarmentComponent", false, false, false, false, false},  // only with _PLATFORM_WINDOWS
      {"RigidBodyComponent", true, false, false, false, false},
      {"LightComponent", true, false, false, false, false},
      {"SkeletonComponent", true, false, false, false, false},
      {"ParticleComponent", false, false, true, false, false},
      {"EditorKeyFrameMetaData", true, false, false, false, false},
      {"MaterialMetadata", true, false, false, false, false},
      {"SegmentComponent", true, false, false, false, false},
      {"ClassifyComponent", true, false, false, false, false},
      {"StateMachine", true, false, false, false, false},
      {"Parameter", true, false, false, false, false},
      {"GenericNode", true, false, false, false, false},
      {"JointNode", true, false, false, false, false},
  };
  // Only the presence of a hook is compared, not which function it is. A false column is a check
  // too: giving a type a new hook fails here until its row is changed.
  for (const Hooks& h : table) {
    SCOPED_TRACE(h.type);
    EXPECT_EQ(system.FindMemberFiller(h.type) != nullptr, h.filler);
    EXPECT_EQ(system.FindChildCreator(h.type) != nullptr, h.child);
    // Other tests of this binary may give lights a save-started hook of their own.
    if (std::string_view(h.type) == "LightComponent") continue;
    // Reached for each row except LightComponent's, so for lights only the filler and child
    // columns are compared.
    EXPECT_EQ(system.FindDeserializeFinished(h.type) != nullptr, h.loadFinished);
    EXPECT_EQ(system.FindSerializeStarted(h.type) != nullptr, h.saveStarted);
    EXPECT_EQ(system.FindSerializeFinished(h.type) != nullptr, h.saveFinished);
  }
}

// How each component filler treats a stored false (every component stores its Active flag): the
// "all" fillers assign it, the "all but false" ones keep the value after creation; a true is assigned
// by both.
TEST_F(NativeTypeHooks, EachComponentFillerAssignsOrKeepsAStoredFalseByItsPolicy) {
  struct Case {
    ComponentType type;
    const char* typeName;
    // True for an "all" filler, false for an "all but false" one.
    bool assignsFalse;
  };
  const Case cases[] = {
      {CT_CAMERA, "CameraComponent", true},
      {CT_RENDER, "RenderComponent", true},
      {CT_TRAILSRENDER, "TrailsRenderComponent", true},
      {CT_ANIMATION, "AnimationComponent", true},
      {CT_SCRIPT, "ScriptComponent", true},
      {CT_BLUEPRINT, "BlueprintComponent", true},
      {CT_LIGHT, "LightComponent", false},
      {CT_RIGID_BODY, "RigidBodyComponent", false},
      {CT_SKELETON, "SkeletonComponent", false},
      {CT_MORPHER, "MorpherComponent", false},
  };
  // A new node for each case keeps components of different types from meeting on one node.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typeName);
    NodePtr node = scene->CreateNode(CT_NODE);
    ComponentPtr component = node->CreateComponent(c.type);
    ASSERT_TRUE(component);
    // Ties the enum value to the stored name. Fill looks up its filler from the object, so
    // typeName serves only this check and the trace.
    EXPECT_EQ(component->GetTypeName(), c.typeName);
    // Starts from true so that the stored false can make a difference. A camera then goes from
    // true to false, while a light stays true.
    component->SetActive(true);
    Fill(Value(component), Map({{"Active", Bool(false)}}));
    EXPECT_EQ(component->Active(), !c.assignsFalse);
    // Needed for the types that kept their true above: without this reset the next expectation
    // would pass even if the filler did nothing.
    component->SetActive(false);
    Fill(Value(component), Map({{"Active", Bool(true)}}));
    EXPECT_TRUE(component->Active()) << "a true is assigned";
  }
}

TEST_F(NativeTypeHooks, ResourceEntitiesKeepAStoredFalseAndMakeTheirResource) {
  auto target = std::make_shared<RenderTargetEntity>();
  // The metadata is in place before the fill, because the entity is expected to be ready as soon
  // as the filler returns.
  target->PushMetadata(std::make_shared<RenderTargetMetadata>(
      RT_RENDER_TARGET_2D, ST_SWAP_UNIQUE, maths::vector4(0, 0, 16, 16), maths::vector2(16, 16)));
  // Set to true first, so that keeping the value and assigning the stored false give different
  // results.
  target->SetResizeviewFlag(true);
  Fill(Value(target), Map({{"ResizeviewFlag", Bool(false)}}));
  EXPECT_TRUE(target->GetResizeviewFlag()) << "a stored false keeps the value after creation";
  EXPECT_TRUE(target->isReady()) << "the render target is made once filled";

  auto texture = std::make_shared<TextureEntity>();
  texture->PushMetadata(std::make_shared<TextureReferenceMetadata>("hooked_texture"));
  // Readiness is checked right after the fill with no waiting, so the job has to run
  // synchronously.
  texture->SetJobType(JT_SYNCHRONOUS);
  // An empty table is enough: the resource is made by the filler itself, not as a result of
  // assigning some stored member.
  Fill(Value(texture), Table::Make());
  EXPECT_TRUE(texture->isReady()) << "the texture is made once filled";
}

TEST_F(NativeTypeHooks, LayerMasksComeBackFromTheirText) {
  NodePtr node = scene->CreateNode(CT_NODE);
  Fill(Value(node), Map({{"Layer", Value("4")}, {"Name", Value("masked")}}));
  EXPECT_EQ(node->Layer(), 4u);
  EXPECT_EQ(node->GetName(), "masked");
  // This is 2^64 - 1, a mask with all 64 bits set. It is too large for a signed 64-bit integer and
  // a double cannot hold it exactly, so the text has to be parsed as an unsigned 64-bit number to
  // come back whole.
  Fill(Value(node), Map({{"Layer", Value("18446744073709551615")}}));
  EXPECT_EQ(node->Layer(), ~std::uint64_t{0});

  // CreateComponent gives a base pointer and static_pointer_cast checks nothing at run time, so
  // the class named here must match the CT_ value. The same holds for the other casts in these
  // tests.
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  // A mask of "0" is a real value and must be assigned, not taken as missing. Sequence is stored
  // as a plain integer beside it, so one fill covers both forms.
  Fill(Value(camera), Map({{"LayerMask", Value("0")}, {"Sequence", Int(7)}}));
  EXPECT_EQ(camera->GetLayerMask(), 0u);
  EXPECT_EQ(camera->GetSequence(), 7);
}

// A node filled from the members a reader collected ends as one filled from the same members as a
// table: the list form of its filler stores through the members the reader named.
TEST_F(NativeTypeHooks, ANodeFilledFromItsMemberListEndsAsOneFilledFromATable) {
  const auto* list = system.FindMemberListFiller("Node");
  ASSERT_NE(list, nullptr);
  core::bundle::MemberList members;
  const value::ClassTable& classes = runtime::Current().Get<value::ClassTable>();
  NodePtr fromList = scene->CreateNode(CT_NODE);
  // The member pointers are taken from the class table by name, as a reader would supply them. If
  // a name were not found, nothing would be added to the list and the expectations at the end
  // would fail.
  for (const value::NativeMember* member : classes.All(*fromList)) {
    if (member->name == "Name") members.Set(Value("Name"), Value("listed"), member);
    if (member->name == "Active") members.Set(Value("Active"), Bool(false), member);
  }
  // Set without a member pointer, so the list filler also has to cope with an entry known only by
  // its key. The value is text, which must still become the number 6.
  members.Set(Value("Layer"), Value("6"));
  // A key that matches no member must not disturb the rest of the fill in either form.
  members.Set(Value("NoSuchMember"), Int(3));
  (*list)(Value(fromList), members, Value(nodes));
  NodePtr fromTable = scene->CreateNode(CT_NODE);
  // The table is made from the very same list, so both fillers get equal input, including the
  // unknown key.
  Fill(Value(fromTable), members.ToTable());
  // Both nodes are compared with fixed values, not with each other, so a mistake common to both
  // forms would show as well.
  for (const NodePtr& node : {fromList, fromTable}) {
    EXPECT_EQ(node->GetName(), "listed");
    EXPECT_FALSE(node->Active());
    EXPECT_EQ(node->Layer(), 6u);
  }
}

TEST_F(NativeTypeHooks, ACameraAttachesTheEffectsWhoseStatusIsTrueInListOrder) {
  NodePtr node = scene->CreateNode(CT_NODE);
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  std::vector<PostEffectPtr> effects;
  TablePtr list = Table::Make();
  // The statuses give effects 0, 1 and 2 the values true, false and true, so 0 and 2 should be
  // attached, in that order. All three are kept in the vector so the result can be compared by
  // identity.
  for (bool status : {true, false, true}) {
    effects.push_back(std::make_shared<PostEffectEntity>());
    list->push(Value(Map({{"PostEffect", Value(effects.back())}, {"Status", Bool(status)}})));
  }
  list->push(Value(Map({{"Status", Bool(true)}})));  // an entry without an effect is skipped
  Fill(Value(camera), Map({{"PosteffctList", Value(list)}}));
  // Four entries go in and two come out: one is dropped for its false status and one for having no
  // effect. The ASSERT also guards the indexing below.
  ASSERT_EQ(camera->PostEffects().size(), 2u);
  EXPECT_EQ(camera->PostEffects()[0], effects[0]);
  EXPECT_EQ(camera->PostEffects()[1], effects[2]);
}

TEST_F(NativeTypeHooks, ALightTakesItsTypeFirstAndKeepsItsOverrideFlagWhenFalse) {
  NodePtr node = scene->CreateNode(CT_NODE);
  auto light = std::static_pointer_cast<LightComponent>(node->CreateComponent(CT_LIGHT));
  light->IsOverrideShadowSetting = true;  // the value after creation, here
  // Two values that both look false are stored together: a boolean false, which is skipped, and a
  // numeric 0.0, which is assigned. A filler that tested for truth rather than for a boolean false
  // would lose the intensity.
  Fill(Value(light), Map({{"LightType", Int(LT_SPOT)},
                          {"IsOverrideShadowSetting", Bool(false)},
                          {"Intensity", value::Num(0.0)}}));
  EXPECT_EQ(light->GetLightType(), LT_SPOT);
  EXPECT_TRUE(light->IsOverrideShadowSetting);
  EXPECT_FLOAT_EQ(light->GetIntensity(), 0.0f) << "0 is assigned, only false is skipped";
}

TEST_F(NativeTypeHooks, ARigidBodyAssignsUseGravityEvenWhenFalse) {
  NodePtr node = scene->CreateNode(CT_NODE);
  auto body = std::static_pointer_cast<RigidBodyComponent>(node->CreateComponent(CT_RIGID_BODY));
  // Made true so that a kept value can be told from an assigned false. Rigid bodies follow the
  // "all but false" policy, and UseGravity is the member shown here to be exempt from it.
  body->IsKinematic = true;
  Fill(Value(body), Map({{"Shape", Int(CST_SPHERE)},
                         {"UseGravity", Bool(false)},
                         {"IsKinematic", Bool(false)},
                         {"Mass", value::Num(2.0)}}));
  EXPECT_EQ(body->Shape, CST_SPHERE);
  EXPECT_FALSE(body->UseGravity);
  EXPECT_TRUE(body->IsKinematic) << "another false member keeps its value";
  EXPECT_DOUBLE_EQ(body->Mass, 2.0);
}

TEST_F(NativeTypeHooks, ARenderOnATextNodeGetsTheTextMeshAndOnASpineNodeNoResource) {
  // The plain node is the reference case, with its own mesh; the text and spine nodes get the same
  // render component and material but no mesh of their own.
  for (ComponentType type : {CT_TEXT_NODE, CT_SPINE_NODE, CT_NODE}) {
    SCOPED_TRACE(type);
    NodePtr node = scene->CreateNode(type);
    auto render = std::static_pointer_cast<RenderComponent>(node->CreateComponent(CT_RENDER));
    render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
    // Only the plain node is given mesh metadata. The text node must therefore get its mesh from
    // the filler to become ready, and the spine node, with the same input, must stay without a
    // resource.
    if (type == CT_NODE) render->PushMetadata(RenderObjectMeshMetadata::Quad());
    // A bind box as the writer stores it.
    auto scratch =
        std::static_pointer_cast<RenderComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_RENDER));
    BoundingBox box;
    // Two opposite corners are added, so the box spans (-1, -2, -3) to (1, 2, 3) and each axis has
    // a different size; swapped axes would be noticed.
    box.Add({-1.0f, -2.0f, -3.0f});
    box.Add({1.0f, 2.0f, 3.0f});
    scratch->SetBindBox(box);
    // Reading the member through the class table yields the box in its stored form, so the test
    // does not have to spell that form out.
    const Value storedBox = runtime::Current().Get<value::ClassTable>().Get(*scratch, "BindBox");
    Fill(Value(render), Map({{"Sequence", Int(2)}, {"BindBox", storedBox}}));
    EXPECT_EQ(render->GetSequence(), 2);
    EXPECT_EQ(render->GetOriginalBindBox().min, box.min) << "the stored bind box is the original one";
    EXPECT_EQ(render->GetOriginalBindBox().max, box.max);
    EXPECT_EQ(render->isReady(), type != CT_SPINE_NODE);
    if (type == CT_TEXT_NODE) {
      ASSERT_TRUE(render->GetVertexStream());
      // The text layout: position, texture coordinate and colour, given as floats, kept as halves.
      const auto& attributes = render->GetVertexStream()->Attributes();
      ASSERT_EQ(attributes.size(), 3u);
      // Eight components per vertex in all: 32 bytes when given as floats, 16 bytes once kept as
      // half floats. The order counts as well, since entries are compared by index.
      const std::pair<VertexAttribute, int> layout[] = {
          {ATTRIBUTE_POSITION, 2}, {ATTRIBUTE_COORDNATE0, 2}, {ATTRIBUTE_COLOR0, 4}};
      for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(attributes[i].attribute, layout[i].first);
        EXPECT_EQ(attributes[i].components, layout[i].second);
        EXPECT_EQ(attributes[i].givenType, DT_FLOAT);
        EXPECT_EQ(attributes[i].storedType, DT_HALF_FLOAT);
      }
      EXPECT_EQ(render->GetVertexUsage(), MU_DYNAMIC);
      EXPECT_EQ(render->GetIndexUsage(), MU_DYNAMIC);
      ASSERT_TRUE(render->GetIndexStream());
      // With 16-bit indices the largest vertex number that can be addressed is 65535.
      EXPECT_EQ(render->GetIndexStream()->GetIndicesType(), IT_UINT16);
    }
  }
}

TEST_F(NativeTypeHooks, MaterialsAreReadByTheirVersion) {
  auto source = Table::Make();
  // In this older form the list holds plain tables with a Path. The current form further down
  // holds metadata objects instead.
  source->push(Value(Map({{"Path", Value("comm:documents/material/flatcolor.material")}})));
  auto parameters = Map({{"Alpha", value::Num(0.5)}});
  std::vector<std::pair<Value, std::string>> saved;
  // Stands in for the editor's saver and records each call, so the test can count writes without
  // touching a material file.
  EditorMaterialSaver(runtime::Current()) = [&saved](const Value& m, const std::string& path) {
    saved.emplace_back(m, path);
  };

  // The order false, then true matters: saved is not cleared between passes, so it must still be
  // empty after the first pass and hold one entry after the second.
  for (bool editor : {false, true}) {
    SCOPED_TRACE(editor);
    // Outside the editor the flag is set to an absent value, not to false.
    core::SetFlag(core::kEditorFlag, editor ? Bool(true) : Value());
    auto material = std::make_shared<MaterialEntity>();
    Fill(Value(material), Map({{"SourceMetadata", Value(source)},
                               {"ShaderPath", Value("comm:shaders/new.shader")},
                               {"ParameterList", Value(parameters)},
                               {"Version", Int(1)}}));
    EXPECT_TRUE(material->isReady());
    EXPECT_EQ(material->GetPath(), "comm:documents/material/flatcolor.material");
    EXPECT_EQ(material->GetShaderPath(), "comm:shaders/new.shader");
    EXPECT_EQ(material->Parameters().size(), 1u) << "each stored parameter is set";
    EXPECT_EQ(saved.size(), editor ? 1u : 0u) << "the editor writes the changed material back";
  }
  // The flag is global, so it is cleared here for the materials below and for whatever runs later
  // in the same process.
  core::SetFlag(core::kEditorFlag, Value());

  auto unchanged = std::make_shared<MaterialEntity>();
  // Gives the material the stored shader path in advance, so the fill finds nothing to change
  // there. The table also has no Version and must still lead to a ready material.
  unchanged->ChangeShaderPath("comm:shaders/same.shader");
  Fill(Value(unchanged),
       Map({{"SourceMetadata", Value(source)}, {"ShaderPath", Value("comm:shaders/same.shader")}}));
  EXPECT_TRUE(unchanged->isReady()) << "no Version reads as the old form";

  auto current = std::make_shared<MaterialEntity>();
  auto described = Table::Make();
  described->push(Value(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material")));
  // Version 2 takes the metadata object as it is and leaves the material not ready, whereas
  // version 1 made the resource during the fill.
  Fill(Value(current), Map({{"SourceMetadata", Value(described)},
                            {"ShaderPath", Value("comm:shaders/current.shader")},
                            {"Version", Int(2)}}));
  EXPECT_EQ(current->Metadata().size(), 1u) << "the current form assigns its members as stored";
  EXPECT_EQ(current->GetShaderPath(), "comm:shaders/current.shader");
  EXPECT_FALSE(current->isReady()) << "and makes no resource of its own";

  auto later = std::make_shared<MaterialEntity>();
  // The source is the one that made a version 1 material ready, so only the version number can
  // account for the different outcome.
  Fill(Value(later), Map({{"SourceMetadata", Value(source)}, {"Version", Int(3)}}));
  EXPECT_FALSE(later->isReady()) << "an unknown version stays as created";
}

TEST_F(NativeTypeHooks, PostEffectsMakeTheirScriptAndAreActiveUnlessStoredOtherwise) {
  auto effect = std::make_shared<PostEffectEntity>();
  auto paths = Table::Make();
  paths->push(Value(Map({{"Path", Value("comm:posteffects/blur.lua")}})));
  // Neither Active nor Enable is stored here, so the isEnabled check below shows the default. Like
  // a material's old source, the script path is stored as a list of tables with a Path.
  Fill(Value(effect), Map({{"ScriptPath", Value(paths)},
                           {"Queue", Int(4)},
                           {"Parameters", Value(Map({{"radius", value::Num(3.0)}}))}}));
  EXPECT_TRUE(effect->isReady());
  EXPECT_EQ(effect->GetScriptPath(), "comm:posteffects/blur.lua");
  EXPECT_EQ(effect->Queue(), 4);
  EXPECT_TRUE(effect->isEnabled());
  EXPECT_EQ(effect->Parameters()->rawget("radius"), value::Num(3.0));

  auto older = std::make_shared<PostEffectEntity>();
  // Uses Enable where the last case uses Active; both keys must reach the same flag. There is no
  // script path either, yet the parameters are still taken over.
  Fill(Value(older),
       Map({{"Enable", Bool(false)}, {"Parameters", Value(Map({{"radius", value::Num(1.0)}}))}}));
  EXPECT_FALSE(older->isEnabled()) << "the earlier name of the flag";
  EXPECT_EQ(older->Parameters()->rawget("radius"), value::Num(1.0))
      << "a plain value never replaces the parameters";

  auto inactive = std::make_shared<PostEffectEntity>();
  Fill(Value(inactive), Map({{"Active", Bool(false)}}));
  EXPECT_FALSE(inactive->isReady()) << "no script path: no script resource";
  EXPECT_FALSE(inactive->isEnabled());
  // No Queue was stored, so this is the value a new effect has.
  EXPECT_EQ(inactive->Queue(), 0);
}

TEST_F(NativeTypeHooks, ScriptInstancesAreInsertedWithTheirUniqueKeysAndLoadedByPath) {
  const std::string path = "comm:scripts/hooked.lua";
  const value::ClassPtr cls =
      core::DefineBehavior<core::OrvelBehavior>(glimmora::testing::Classes(), "Hooked");
  // Registers a loader for the path that returns the class directly, so no script file is needed.
  // The closure holds its own copy of the class pointer.
  core::RegisterBehaviorFile(path, [cls] { return Value(cls); });

  NodePtr node = scene->CreateNode(CT_NODE);
  auto component = std::static_pointer_cast<ScriptComponent>(node->CreateComponent(CT_SCRIPT));
  const auto* creator = system.FindChildCreator("ScriptComponent");
  ASSERT_NE(creator, nullptr);
  // The type name is deliberately unknown, so the instance can only come from the path given as
  // the third argument.
  Value instance = (*creator)(Value(component), Value("NotARegisteredName"), Value(path));
  ASSERT_TRUE(instance.isTable()) << "the behaviour is loaded from its path";
  EXPECT_EQ(core::GetTypeName(instance), core::GetTypeName(Value(cls)));

  Fill(Value(component),
       Map({{"Instances", Value(Map({{path.c_str(), instance}}))}, {"Active", Bool(false)}}));
  EXPECT_EQ(component->Instances()->rawget(path), instance);
  // The filler writes two raw keys into the instance as it inserts it: the content path of the
  // component that holds it, and, despite the key's name, its type name under _path.
  EXPECT_EQ(instance.asTable()->rawget("_hostID"), Value(component->GetContentPath()));
  EXPECT_EQ(instance.asTable()->rawget("_path"), core::GetTypeName(instance));
  EXPECT_FALSE(component->Active()) << "the other members are assigned as stored";

  // A blueprint component inserts its instances the same way.
  auto blueprint =
      std::static_pointer_cast<ScriptComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_BLUEPRINT));
  // Both component kinds share the C++ class ScriptComponent, so this confirms that Fill will pick
  // the blueprint's filler and not the script's.
  ASSERT_EQ(blueprint->GetTypeName(), "BlueprintComponent");
  // Constructed directly instead of through the child creator, which shows that the host key is
  // written by the filler.
  const Value graph(core::Construct(cls));
  Fill(Value(blueprint), Map({{"Instances", Value(Map({{"graph", graph}}))}}));
  EXPECT_EQ(blueprint->Instances()->rawget("graph"), graph);
  EXPECT_EQ(graph.asTable()->rawget("_hostID"), Value(blueprint->GetContentPath()));

  // The capture must exist before the failing call to see its message. A path that cannot be
  // loaded yields an absent value and a logged error.
  corelib::LogCapture log;
  EXPECT_TRUE((*creator)(Value(component), Value("X"), Value("comm:scripts/missing.lua")).isAbsent());
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "error to load script comm:scripts/missing.lua"));
}

TEST_F(NativeTypeHooks, TextNodesMakeTheirResourceAndGlyphsOnceFilled) {
  std::vector<std::string> rendered, read;
  // A copy, not a reference, taken before the callbacks are replaced. The replacements refer to
  // local vectors, so the originals must be back before the test ends. No ASSERT stands directly
  // in this test between here and the restore, as an early return would leave the replacements
  // installed.
  auto saved = SceneNodeClasses(runtime::Current());
  SceneNodeClasses(runtime::Current()).renderText = [&rendered](const NodePtr& n) {
    rendered.push_back(n->GetName());
  };
  SceneNodeClasses(runtime::Current()).readUVInfo = [&read](const NodePtr& n) {
    read.push_back(n->GetName());
  };
  auto text = std::static_pointer_cast<TextNode>(scene->CreateNode(CT_TEXT_NODE));
  Fill(Value(text), Map({{"Name", Value("plain")},
                         {"Text", Value("hi")},
                         {"Layer", Value("2")},
                         {"FontPath", Value(tamrixcore::DefaultFontFile())}}));
  EXPECT_EQ(text->Text, "hi");
  EXPECT_EQ(text->Layer(), 2u);
  EXPECT_TRUE(text->isResourceReady()) << "the font resource is made from the stored font";
  auto sdf = std::static_pointer_cast<SDFTextNode>(scene->CreateNode(CT_SDF_TEXT_NODE));
  // The render component has to exist before the fill, because the filler puts the atlas texture
  // into one of its parameters.
  auto render = std::static_pointer_cast<RenderComponent>(sdf->CreateComponent(CT_RENDER));
  Fill(Value(sdf), Map({{"Name", Value("sdf")}, {"PicturePath", Value("comm:fonts/atlas.png")}}));
  SceneNodeClasses(runtime::Current()) = saved;
  // Both nodes have their text rendered, in the order they were filled, but glyph positions are
  // read for the SDF node alone.
  EXPECT_EQ(rendered, (std::vector<std::string>{"plain", "sdf"}));
  EXPECT_EQ(read, (std::vector<std::string>{"sdf"}));
  // Asking for the slot by name must give the same number the filler used, or the parameter read
  // next would be empty.
  const int slot =
      runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(UNIFORM, "TEXTURE_DIFFUSE");
  auto atlas = render->GetParameter(slot).asHandleOf<TextureEntity>();
  ASSERT_TRUE(atlas) << "the atlas texture is the render's diffuse texture";
  EXPECT_EQ(atlas->GetJobType(), JT_SYNCHRONOUS);
  ASSERT_FALSE(atlas->Metadata().empty());
  // The dynamic cast gives null when the first metadata is of another kind, which the ASSERT below
  // catches before any field is read.
  auto file = std::dynamic_pointer_cast<const TextureFileMetadata>(atlas->Metadata().front());
  ASSERT_TRUE(file) << "the atlas is read from the node's picture file";
  EXPECT_EQ(file->Path, "comm:fonts/atlas.png");
  EXPECT_EQ(file->Usage, TU_STATIC);
  EXPECT_EQ(file->Format, PF_AUTO);
  EXPECT_EQ(file->Anisotropy, 1);
  EXPECT_FALSE(file->Mipmap);
  EXPECT_EQ(file->WrapS, TW_CLAMP_TO_EDGE);
  EXPECT_EQ(file->WrapT, TW_CLAMP_TO_EDGE);
  EXPECT_EQ(file->MinFilter, TF_LINEAR);
  EXPECT_EQ(file->MagFilter, TF_LINEAR);
}

// The listed fillers assign their own keys, a stored false included, and nothing else.
TEST_F(NativeTypeHooks, EachListedFillerAssignsItsKeysOnly) {
  struct Case {
    const char* type;
    std::vector<const char*> keys;
  };
  const Case cases[] = {
      {"StateMachine", {"States", "Transitions", "DefaultStateId", "Parameters"}},
      {"Parameter", {"Type", "Name", "FloatValue", "IntValue", "BoolValue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const value::ClassPtr cls = core::Extend(core::ObjectClass(), std::string(c.type));
    const auto& t = core::types::ScriptTypes();
    // Each key is registered with AnyType, so one scheme of test values, a boolean and small
    // integers, fits them all whatever their names suggest.
    for (const char* key : c.keys) core::MemberRegister(cls, key, Value(core::Construct(t.AnyType)));
    // Extra is a real member of the class, so finding it absent afterwards means the filler passed
    // over it, not that the object could not hold it.
    core::MemberRegister(cls, "Extra", Value(core::Construct(t.AnyType)));
    TablePtr object = core::Construct(cls);
    TablePtr stored = Map({{"Extra", Value("ignored")}});
    // The first key gets false and the others their index. For StateMachine that is States =
    // false, Transitions = 1, DefaultStateId = 2 and Parameters = 3, so a value stored under the
    // wrong key is noticed.
    for (std::size_t i = 0; i < c.keys.size(); ++i)
      stored->rawset(c.keys[i], i == 0 ? Bool(false) : Int(static_cast<std::int64_t>(i)));
    const auto* filler = system.FindMemberFiller(c.type);
    ASSERT_NE(filler, nullptr);
    (*filler)(Value(object), Value(stored), Value(nodes));
    for (std::size_t i = 0; i < c.keys.size(); ++i) {
      SCOPED_TRACE(c.keys[i]);
      EXPECT_EQ(core::GetScriptValue(Value(object), c.keys[i]),
                i == 0 ? Bool(false) : Int(static_cast<std::int64_t>(i)));
    }
    EXPECT_TRUE(core::GetScriptValue(Value(object), "Extra").isAbsent());
  }
}

TEST_F(NativeTypeHooks, ListedFillersAssignTheirKeysOnly) {
  // Only the address of this variable is used, as the key of the runtime's local entry; its value
  // is never read.
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&clsKey, [] {
    value::ClassPtr c = core::Extend(core::ObjectClass(), "StoredParameter");
    const auto& t = core::types::ScriptTypes();
    // Registers just three of the keys the Parameter filler lists, plus Extra. The stored table is
    // limited to the same four names.
    for (const char* name : {"Type", "Name", "FloatValue", "Extra"})
      core::MemberRegister(c, name, Value(core::Construct(t.AnyType)));
    return c;
  });
  TablePtr object = core::Construct(cls);
  // Looked up by name and called directly: the object's class is called StoredParameter, so Fill
  // would search under that name instead.
  const auto* filler = system.FindMemberFiller("Parameter");
  ASSERT_NE(filler, nullptr);
  (*filler)(Value(object),
            Value(Map({{"Type", Int(1)},
                       {"Name", Value("speed")},
                       {"FloatValue", value::Num(0.5)},
                       {"Extra", Value("ignored")}})),
            Value(nodes));
  EXPECT_EQ(core::GetScriptValue(Value(object), "Name"), Value("speed"));
  EXPECT_EQ(core::GetScriptValue(Value(object), "FloatValue"), value::Num(0.5));
  EXPECT_TRUE(core::GetScriptValue(Value(object), "Extra").isAbsent());
}

TEST_F(NativeTypeHooks, AnAnimationMakesItsResourceInTheEndOfLoadPassAndPlaysWithAutoPlay) {
  for (bool autoPlay : {true, false}) {
    SCOPED_TRACE(autoPlay);
    NodePtr node = scene->CreateNode(CT_NODE);
    auto animation = std::static_pointer_cast<AnimationComponent>(node->CreateComponent(CT_ANIMATION));
    animation->AddAnimation("comm:animations/wave.anim", 10, 30.0);
    Fill(Value(animation), Map({{"AutoPlay", Bool(autoPlay)}}));
    // Holds for both passes: even with AutoPlay stored as true, nothing plays until the
    // end-of-load pass has run.
    EXPECT_EQ(animation->GetAnimationStatus(), AS_STOP) << "the filler makes no resource";
    // Called on the node, not on the component, so the pass has to find the animation's own hook
    // through its owner.
    OnDeserializeFinished(node);
    EXPECT_EQ(animation->GetAnimationStatus(), autoPlay ? AS_PLAYING : AS_STOP);
  }
}

TEST_F(NativeTypeHooks, AParticleWithAutoPlayPlaysInTheEndOfLoadPass) {
  for (bool autoPlay : {true, false}) {
    NodePtr node = scene->CreateNode(CT_NODE);
    auto particle = std::static_pointer_cast<ParticleComponent>(node->CreateComponent(CT_PARTICLE));
    // Set directly on the component, since ParticleComponent has no member filler, only a
    // load-finished hook.
    particle->AutoPlay = autoPlay;
    OnDeserializeFinished(node);
    // The false pass matters as much as the true one: it shows that the end-of-load pass does not
    // start a particle by itself.
    EXPECT_EQ(particle->isPlaying(), autoPlay);
  }
}

}  // namespace
}  // namespace glimmora::engine
