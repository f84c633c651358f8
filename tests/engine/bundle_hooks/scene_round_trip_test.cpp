// A scene written by the bundle writer and read back through the engine layer's hooks: cameras with
// their post effects, lights with their colours, transforms, rigid bodies, a text node, script components
// with behaviours and an old-form material whose shader changes come back member by member.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_system.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::engine {
namespace {

using bundle_loading::BundleLoader;
using core::bundle::BundleSystem;
using core::bundle::DeserializeMode;
using value::Table;
using value::TablePtr;
using value::Value;

// The class is built through the runtime's Local store, keyed by the address of clsKey; the key's
// value 0 is never read. The caller gets a reference to the stored handle, so Construct(Mover())
// and later uses within one runtime work from the same class.
const value::ClassPtr& Mover() {
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&clsKey, [] {
    value::ClassPtr c = core::DefineBehavior<core::OrvelBehavior>(glimmora::testing::Classes(), "Mover");
    const auto& t = core::types::ScriptTypes();
    core::MemberRegister(c, "speed", Value(core::Construct(t.FloatType)));
    core::MemberRegister(c, "label", Value(core::Construct(t.StringType)));
    // The reference member is typed with the runtime's own "Node" class, so its value can be a
    // scene node. That makes it the one Mover member whose value must be re-pointed on loading,
    // where speed and label are only copied.
    const Value nodeType(runtime::Current().Get<value::ClassTable>().GetRttiShared("Node"));
    core::MemberRegister(c, "target", Value(core::Construct(t.ReferenceType, {nodeType})));
    return c;
  });
  return cls;
}

// The first record of that stored type name, depth first.
TablePtr FindRecord(const TablePtr& table, const std::string& typeName) {
  // The loop below passes on the table form of each entry, numbers and strings included, so a null
  // table is the ordinary end of a branch and not an error.
  if (!table) return nullptr;
  // A record is tested before its entries, so an outer match wins over one nested in it. Visited
  // tables are not remembered, which means the walk needs a table without cycles.
  if (table->rawget("__typename") == Value(typeName)) return table;
  for (const auto& [key, value] : *table)
    if (TablePtr found = FindRecord(value.asTable(), typeName)) return found;
  return nullptr;
}

// The first match in Subtree order wins and a missing name gives null. The tests give their nodes
// distinct names, so the order never decides a result.
NodePtr Named(const ScenePtr& scene, const std::string& name) {
  for (const NodePtr& n : scene->GetRootNode()->Subtree())
    if (n->GetName() == name) return n;
  return nullptr;
}

// The tests share the current runtime, so the fixture brings the engine layer up before each body
// and resets the Engine after it. Without the reset, the original and the loaded scene of one test
// would still be there for the next.
class SceneRoundTrip : public ::testing::Test {
 protected:
  void SetUp() override { tamrixengine(runtime::Current()); }
  void TearDown() override { runtime::Current().Get<Engine>().Reset(); }
};

// The scene is built, written to a table in memory, edited there to give the material its old
// form, and read back as a second scene. Each part is then looked up by node name in the copy and
// compared with the original or with the literal that was set.
TEST_F(SceneRoundTrip, EveryStoredMemberComesBack) {
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("original");
  NodePtr root = scene->GetRootNode();

  NodePtr cameraNode = scene->CreateNode(CT_NODE);
  cameraNode->SetName("Camera");
  auto camera = std::static_pointer_cast<CameraComponent>(cameraNode->CreateComponent(CT_CAMERA));
  // Bits 1, 2 and 63 are set, which is 0x8000000000000006. The value is beyond a signed 64-bit
  // integer and a double would round it to 2^63, losing the 6, so a detour through either kind of
  // number on the way to the bundle and back would show.
  camera->SetLayerMask((std::uint64_t{1} << 63) | 6);
  camera->SetSequence(2);
  camera->Activate();
  struct Effect {
    const char* script;
    std::int64_t queue;
    bool enabled;
    double strength;
  };
  // The list order is the reverse of the queue order (3 before 1), so an effect list that came
  // back sorted by queue would fail the index-by-index checks. The strengths 0.75 and 2.0 are
  // exact in binary, which allows comparing them with plain equality.
  const Effect effects[] = {{"comm:posteffects/bloom.lua", 3, true, 0.75},
                            {"comm:posteffects/blur.lua", 1, false, 2.0}};
  for (const Effect& e : effects) {
    PostEffectPtr effect = camera->CreatePostEffect();
    // The script path goes in before CreateResource, which has nothing else here to make the
    // script resource from.
    effect->PushMetadata(std::make_shared<PathMetadata>(e.script));
    ASSERT_TRUE(effect->CreateResource());
    effect->SetQueue(e.queue);
    // Only the disabled row is touched: a new effect is taken to be enabled, and the check on the
    // first loaded effect relies on that.
    if (!e.enabled) effect->Disable();
    effect->SetParameter("strength", value::Num(e.strength));
  }

  NodePtr lightNode = scene->CreateNode(CT_NODE);
  lightNode->SetName("Lamp");
  auto light = std::static_pointer_cast<LightComponent>(lightNode->CreateComponent(CT_LIGHT));
  light->SetLightType(LT_SPOT);
  light->SetIntensity(1.5f);
  light->IsOverrideShadowSetting = true;
  // Three different channel values, so a swapped pair of channels cannot pass the comparison.
  light->SetColor({1.0f, 0.5f, 0.25f});
  auto lamp = std::static_pointer_cast<TransformComponent>(lightNode->CreateComponent(CT_TRANSFORM));
  lamp->SetLocalPosition({0.5f, 4.0f, -2.0f});
  // The squares add up to 4 * 0.25 = 1, so this is a unit quaternion and normalising it would
  // change nothing. The single negative component shows if it ends up in another position.
  lamp->SetLocalRotation(maths::Quaternion(0.5f, -0.5f, 0.5f, 0.5f));
  lamp->SetLocalScale({3.0f, 3.0f, 0.5f});

  NodePtr bodyNode = scene->CreateNode(CT_NODE);
  bodyNode->SetName("Ball");
  auto body = std::static_pointer_cast<RigidBodyComponent>(bodyNode->CreateComponent(CT_RIGID_BODY));
  body->Shape = CST_SPHERE;
  body->UseGravity = false;
  body->Mass = 3.0;

  // The text belongs to the node itself and not to a component, so the result of CreateNode is
  // cast. On the loaded side a dynamic cast then proves that the node came back as this type and
  // not as a plain one.
  auto text = std::static_pointer_cast<TextNode>(scene->CreateNode(CT_TEXT_NODE));
  text->SetName("Title");
  text->Text = "hello";
  text->FontSize = 20;

  NodePtr scripted = scene->CreateNode(CT_NODE);
  scripted->SetName("Scripted");
  auto behaviour = core::Construct(Mover());
  core::SetScriptValue(Value(behaviour), "speed", value::Num(2.5));
  core::SetScriptValue(Value(behaviour), "label", Value("fast"));
  // The target is a node of the same scene, so a correct load must yield the Ball of the copy; the
  // original Ball would mean that the reference was carried over unresolved.
  core::SetScriptValue(Value(behaviour), "target", Value(bodyNode));
  // The script path given here is the key under which the loaded component's Instances table is
  // asked for the behaviour later.
  std::static_pointer_cast<ScriptComponent>(scripted->CreateComponent(CT_SCRIPT))
      ->AddInstance("comm:scripts/mover.lua", Value(behaviour));

  NodePtr sticker = scene->CreateNode(CT_NODE);
  sticker->SetName("Sticker");
  auto render = std::static_pointer_cast<RenderComponent>(sticker->CreateComponent(CT_RENDER));
  // The render needs both a material source and a mesh before CreateResource. The material made
  // there is what puts a MaterialEntity record into the stored table, and the edits further down
  // depend on finding it.
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  render->PushMetadata(RenderObjectMeshMetadata::Quad());
  ASSERT_TRUE(render->CreateResource());
  // The box grows from the two points to min (-1, -2, -0.5) and max (1, 2, 0.5). The extent
  // differs on each axis, so exchanged axes would be noticed.
  BoundingBox box;
  box.Add({-1.0f, -2.0f, -0.5f});
  box.Add({1.0f, 2.0f, 0.5f});
  render->SetBindBox(box);

  // The in-memory form is used because its records can be changed before they are read, which the
  // steps below need.
  value::TablePtr memory = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(scene));
  // The sticker's material as the old form stores it: version 1, its source and a parameter list.
  TablePtr material = FindRecord(memory, "MaterialEntity");
  ASSERT_TRUE(material);
  // The handle points into the memory table and is no copy of the record, so each rawset here
  // changes what the loader reads.
  material->rawset("Version", value::Int(1));
  // The old form names its shader in its first source record (another than the created one's).
  TablePtr sources = material->rawget("SourceMetadata").asTable();
  ASSERT_TRUE(sources);
  // The first entry of the list may be stored under the integer 1 or under the string "1", and
  // those are different keys, so the second is tried when the first finds no table.
  TablePtr first = sources->rawget(value::Int(1)).asTable();
  if (!first) first = sources->rawget("1").asTable();
  ASSERT_TRUE(first);
  first->rawset("ShaderPath", Value("comm:shaders/changed.shader"));
  TablePtr parameters = Table::Make();
  // The parameter list is marked as a plain table record. This marker must not be taken for a
  // shader parameter: the loaded material is expected to hold one parameter, Alpha.
  parameters->rawset("__typename", Value("table"));
  parameters->rawset("Alpha", value::Num(0.25));
  material->rawset("ParameterList", Value(parameters));

  auto result =
      runtime::Current().Get<BundleLoader>().DeserializeFromMemoryTable(memory, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<Scene>();
  ASSERT_TRUE(loaded);
  // The copy must be a scene of its own. If the loader handed back the original, the comparisons
  // below would compare objects with themselves and prove nothing.
  ASSERT_NE(loaded, scene);

  // Cameras and their post effects.
  NodePtr cameraCopy = Named(loaded, "Camera");
  ASSERT_TRUE(cameraCopy);
  auto cameraBack = cameraCopy->GetComponentAs<CameraComponent>(CT_CAMERA);
  ASSERT_TRUE(cameraBack);
  EXPECT_EQ(cameraBack->GetLayerMask(), camera->GetLayerMask());
  EXPECT_EQ(cameraBack->GetSequence(), 2);
  EXPECT_TRUE(cameraBack->isActivated());
  // Every attached effect comes back attached, in list order; a disabled one stays disabled.
  ASSERT_EQ(cameraBack->PostEffects().size(), std::size(effects));
  // The first effect is checked in full, with its camera link, resource and parameter; the loop
  // after it starts at 1 and covers path, queue and enabled state for the rest.
  const PostEffectPtr& e = cameraBack->PostEffects()[0];
  // The link must lead to the loaded camera, not to the one the effect was authored on.
  EXPECT_EQ(e->GetCamera(), cameraBack);
  EXPECT_TRUE(e->isReady()) << "the script resource is made";
  EXPECT_EQ(e->GetScriptPath(), effects[0].script);
  EXPECT_EQ(e->Queue(), effects[0].queue);
  EXPECT_TRUE(e->isEnabled());
  EXPECT_EQ(e->Parameters()->rawget("strength"), value::Num(effects[0].strength));
  for (std::size_t i = 1; i < std::size(effects); ++i) {
    const PostEffectPtr& other = cameraBack->PostEffects()[i];
    EXPECT_EQ(other->GetScriptPath(), effects[i].script);
    EXPECT_EQ(other->Queue(), effects[i].queue);
    EXPECT_EQ(other->isEnabled(), effects[i].enabled);
  }
  // PostEffects keeps both effects while QueuedPostEffects leaves out the disabled one, so the
  // sizes are 2 and 1.
  ASSERT_EQ(cameraBack->QueuedPostEffects().size(), 1u) << "only the enabled effect runs";

  // Lights and rigid bodies.
  auto lightBack = Named(loaded, "Lamp")->GetComponentAs<LightComponent>(CT_LIGHT);
  ASSERT_TRUE(lightBack);
  EXPECT_EQ(lightBack->GetLightType(), LT_SPOT);
  EXPECT_FLOAT_EQ(lightBack->GetIntensity(), 1.5f);
  EXPECT_TRUE(lightBack->IsOverrideShadowSetting);
  // The original's getter is the yardstick instead of the literals, so whatever a setter does to
  // its input counts on both sides. The transform checks below work the same way.
  EXPECT_EQ(lightBack->GetColor(), light->GetColor());
  auto lampBack = Named(loaded, "Lamp")->GetComponentAs<TransformComponent>(CT_TRANSFORM);
  ASSERT_TRUE(lampBack);
  EXPECT_EQ(lampBack->GetLocalPosition(), lamp->GetLocalPosition());
  EXPECT_EQ(lampBack->GetLocalRotation(), lamp->GetLocalRotation());
  EXPECT_EQ(lampBack->GetLocalScale(), lamp->GetLocalScale());
  // The node is kept in a variable because the behaviour's target is compared with this very
  // handle further down.
  NodePtr ball = Named(loaded, "Ball");
  auto bodyBack = ball->GetComponentAs<RigidBodyComponent>(CT_RIGID_BODY);
  ASSERT_TRUE(bodyBack);
  EXPECT_EQ(bodyBack->Shape, CST_SPHERE);
  EXPECT_FALSE(bodyBack->UseGravity);
  EXPECT_DOUBLE_EQ(bodyBack->Mass, 3.0);

  // The text node.
  auto textBack = std::dynamic_pointer_cast<TextNode>(Named(loaded, "Title"));
  ASSERT_TRUE(textBack);
  EXPECT_EQ(textBack->Text, "hello");
  EXPECT_EQ(textBack->FontSize, 20);

  // Script components and their behaviours.
  auto scriptBack = Named(loaded, "Scripted")->GetComponentAs<ScriptComponent>(CT_SCRIPT);
  ASSERT_TRUE(scriptBack);
  TablePtr instance = scriptBack->Instances()->rawget("comm:scripts/mover.lua").asTable();
  ASSERT_TRUE(instance);
  // The behaviour has to be a new object of the same class. Sharing the original would make the
  // member checks below pass without anything having been read.
  EXPECT_NE(instance, behaviour);
  EXPECT_EQ(core::GetTypeName(Value(instance)), core::GetTypeName(Value(behaviour)));
  EXPECT_EQ(core::GetScriptValue(Value(instance), "speed"), value::Num(2.5));
  EXPECT_EQ(core::GetScriptValue(Value(instance), "label"), Value("fast"));
  EXPECT_EQ(core::GetScriptValue(Value(instance), "target"), Value(ball))
      << "the reference points into the copy";
  // The raw entry is read, as Mover registers no member of this name. It must hold the content
  // path of the loaded component that owns the instance.
  EXPECT_EQ(instance->rawget("_hostID"), Value(scriptBack->GetContentPath()));

  // The old-form material: made from its source, its shader changed, its parameters set.
  auto renderBack = Named(loaded, "Sticker")->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(renderBack);
  ASSERT_EQ(renderBack->MaterialEntities().size(), 1u);
  const MaterialPtr& materialBack = renderBack->MaterialEntities()[0];
  EXPECT_TRUE(materialBack->isReady());
  // The material still names its source file although its shader was replaced: the changed record
  // affects GetShaderPath alone, not GetPath.
  EXPECT_EQ(materialBack->GetPath(), "comm:documents/material/flatcolor.material");
  EXPECT_EQ(materialBack->GetShaderPath(), "comm:shaders/changed.shader");
  EXPECT_EQ(materialBack->Parameters().size(), 1u);
  // The bind box's corners are maths values in a map.
  EXPECT_FALSE(renderBack->GetBindBox().empty);
  EXPECT_EQ(renderBack->GetBindBox().min, box.min);
  EXPECT_EQ(renderBack->GetBindBox().max, box.max);
}

// The same through the binary bundle of a file.
TEST_F(SceneRoundTrip, ACameraStoredInAFileComesBackWithItsEffects) {
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("filed");
  NodePtr node = scene->CreateNode(CT_NODE);
  node->SetName("Camera");
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  // The effects are attached with queue 5 before queue 2, against the order in which they should
  // run. Path and parameter are derived from the queue, so each effect can be checked on its own:
  // queue 5 gives q5.lua and amount 50.
  for (std::int64_t queue : {5, 2}) {
    PostEffectPtr effect = camera->CreatePostEffect();
    effect->PushMetadata(
        std::make_shared<PathMetadata>("comm:posteffects/q" + std::to_string(queue) + ".lua"));
    ASSERT_TRUE(effect->CreateResource());
    effect->SetQueue(queue);
    effect->SetParameter("amount", value::Int(queue * 10));
  }
  const Value bytes = runtime::Current().Get<BundleSystem>().Serialize(Value(scene));
  ASSERT_TRUE(bytes.isString());
  // The directory object lives to the end of the test, so the file is still in place when the
  // loader opens the path.
  testing::TempDir dir;
  const std::string path = dir.Write("camera.bundle", *bytes.asString());

  auto result = runtime::Current().Get<BundleLoader>().DeserializeFromPath(path, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  NodePtr copy = Named(result.scene.asHandleOf<Scene>(), "Camera");
  ASSERT_TRUE(copy);
  auto back = copy->GetComponentAs<CameraComponent>(CT_CAMERA);
  ASSERT_TRUE(back);
  // The attached list is counted first, which separates a lost effect from one that came back but
  // is not queued.
  ASSERT_EQ(back->PostEffects().size(), 2u);
  std::vector<std::int64_t> queues;
  for (const PostEffectPtr& e : back->QueuedPostEffects()) {
    queues.push_back(e->Queue());
    EXPECT_EQ(e->GetScriptPath(), "comm:posteffects/q" + std::to_string(e->Queue()) + ".lua");
    EXPECT_EQ(e->Parameters()->rawget("amount"), value::Int(e->Queue() * 10));
  }
  // Ascending queue order is expected, not the attach order 5, 2. This also guards the loop above,
  // whose checks would not run at all if the queued list were empty.
  EXPECT_EQ(queues, (std::vector<std::int64_t>{2, 5}));
}

// A stored camera sees as it was authored and a stored render draws its mesh file: the projection of
// each kind and the mesh path come back.
TEST_F(SceneRoundTrip, CamerasKeepTheirProjectionAndRendersTheirMeshFile) {
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("authored");
  // The name serves as node name, as key for finding the loaded camera and as trace text, so the
  // names must differ from one another.
  struct Projection {
    const char* name;
    std::function<void(CameraComponent&)> make;
  };
  const Projection projections[] = {
      {"orthographic", [](CameraComponent& c) { c.CreateOrthographiProjection(2.0f, 3.0f, 0.5f, 8.0f); }},
      {"perspective", [](CameraComponent& c) { c.CreatePerspectiveProjection(45.0f, 1.5f, 0.2f, 50.0f); }},
      {"real camera", [](CameraComponent& c) { c.CreateRealCameraProjection(0.01f, 20.0f); }}};
  // The cameras are stored in the order of the projections table, so index i means the same kind
  // in both when the loaded ones are compared.
  std::vector<std::shared_ptr<CameraComponent>> originals;
  for (const Projection& p : projections) {
    NodePtr node = scene->CreateNode(CT_NODE);
    node->SetName(p.name);
    originals.push_back(std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA)));
    p.make(*originals.back());
  }
  NodePtr model = scene->CreateNode(CT_NODE);
  model->SetName("model");
  // Only the mesh metadata is pushed and CreateResource is not called, so the path must come back
  // from the stored metadata alone, without a made resource.
  std::static_pointer_cast<RenderComponent>(model->CreateComponent(CT_RENDER))
      ->PushMetadata(std::make_shared<tamrixcore::MeshFileMetadata>("ress:models/box.mesh"));

  TablePtr memory = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(scene));
  auto result =
      runtime::Current().Get<BundleLoader>().DeserializeFromMemoryTable(memory, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<Scene>();
  for (std::size_t i = 0; i < std::size(projections); ++i) {
    SCOPED_TRACE(projections[i].name);
    auto back = Named(loaded, projections[i].name)->GetComponentAs<CameraComponent>(CT_CAMERA);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetProjectionType(), originals[i]->GetProjectionType());
    EXPECT_EQ(back->GetNear(), originals[i]->GetNear());
    EXPECT_EQ(back->GetFar(), originals[i]->GetFar());
    // The whole matrix is compared with exact equality, with no tolerance, so the projection's
    // inputs have to survive the round trip without rounding.
    EXPECT_EQ(back->GetProject(), originals[i]->GetProject());
  }
  auto render = Named(loaded, "model")->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(render);
  EXPECT_EQ(render->GetMeshPath(), "ress:models/box.mesh");
}

// A stored material hands its shader input textures by name: an old-form material's parameter list holds
// texture records that carry only a registered name, and each slot shows what is pushed under that name
// when it is asked, also when a stage redirects the layer-input name to its own and pushes there after
// the scene was read.
TEST_F(SceneRoundTrip, AnOldFormMaterialTakesItsInputTexturesByRegisteredName) {
  // Pushed textures are found by name in state kept for the runtime. A leftover under one of the
  // two names would break the check that nothing resolves yet, so the test starts from an empty
  // store and clears it again at its end.
  DeviceResource::Reset(runtime::Current());
  ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("inputs");
  NodePtr lens = scene->CreateNode(CT_NODE);
  lens->SetName("lens");
  auto render = std::static_pointer_cast<RenderComponent>(lens->CreateComponent(CT_RENDER));
  render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
  render->PushMetadata(
      std::make_shared<tamrixcore::MeshFileMetadata>("comm:documents/make_up/eyemask/eyemask.mesh"));
  // As in the first test, the material has to be made before writing, or there would be no
  // MaterialEntity record to turn into the old form.
  ASSERT_TRUE(render->CreateResource());

  TablePtr memory = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(scene));
  TablePtr material = FindRecord(memory, "MaterialEntity");
  ASSERT_TRUE(material);
  material->rawset("Version", value::Int(1));
  // The record has a type and a registered name but no pixels and no path, so the loaded texture
  // can get its content only by looking the name up.
  auto named = [](const char* name) {
    TablePtr texture = Table::Make();
    texture->rawset("__typename", Value("TextureEntity"));
    texture->rawset("ReferenceName", Value(name));
    return Value(texture);
  };
  TablePtr parameters = Table::Make();
  parameters->rawset("__typename", Value("table"));
  parameters->rawset("TEXTURE_BASE", named("LAST_QUEUE_TEXTURE"));
  parameters->rawset("TEXTURE_MASK", named("DEVICE_SEGMENT_HAIR"));
  material->rawset("ParameterList", Value(parameters));

  auto result =
      runtime::Current().Get<BundleLoader>().DeserializeFromMemoryTable(memory, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  NodePtr copy = Named(result.scene.asHandleOf<Scene>(), "lens");
  ASSERT_TRUE(copy);
  // GetMaterial counts from 1: the render has a single material and it is asked for as 1, while
  // MaterialEntities is indexed from 0.
  const MaterialPtr read = copy->GetComponentAs<RenderComponent>(CT_RENDER)->GetMaterial(1);
  ASSERT_TRUE(read);
  auto& materials = runtime::Current().Get<Engine>().GetMaterialSystem();
  // The uniform's name is turned into a slot by the material system and the slot is read from the
  // loaded material. A slot that holds no texture gives null, which the assertion below catches.
  auto slotTexture = [&](const char* slot) {
    return read->GetParameter(materials.NewParameterSlot(UNIFORM, slot)).asHandleOf<TextureEntity>();
  };
  const TexturePtr base = slotTexture("TEXTURE_BASE");
  const TexturePtr mask = slotTexture("TEXTURE_MASK");
  ASSERT_TRUE(base && mask) << "each stored texture record reaches its slot";
  EXPECT_EQ(base->GetReferenceName(), "LAST_QUEUE_TEXTURE");
  EXPECT_EQ(mask->GetReferenceName(), "DEVICE_SEGMENT_HAIR");
  // The same two handles are asked again after the pushes. Null now and a texture later shows that
  // the name is looked up at each Resolve and not fixed at loading.
  EXPECT_EQ(base->Resolve(), nullptr) << "nothing is pushed under the name yet";

  // A 4 by 4 image with four bytes per pixel takes 64 bytes, the length that goes with the size
  // {4, 4} below.
  auto pixels = [](std::uint8_t v) { return std::vector<std::uint8_t>(4 * 4 * 4, v); };
  auto stage = std::make_shared<TextureEntity>();
  ASSERT_TRUE(stage->ChangeTextureBuffer({4, 4}, pixels(200)));
  auto hair = std::make_shared<TextureEntity>();
  ASSERT_TRUE(hair->ChangeTextureBuffer({4, 4}, pixels(255)));
  // The loaded texture keeps the name LAST_QUEUE_TEXTURE, and nothing is pushed under that name
  // itself. Its Resolve can therefore reach the stage texture only through this redirect, while
  // the hair texture is found directly.
  runtime::Current().Get<Engine>().GetResourceSystem().ResourcekeyRedirect("LAST_QUEUE_TEXTURE",
                                                                           "LAST_QUEUE_TEXTURE_EDITORMAKEUP");
  DeviceResource::PushDeviceResource("LAST_QUEUE_TEXTURE_EDITORMAKEUP", Value(stage));
  DeviceResource::PushDeviceResource("DEVICE_SEGMENT_HAIR", Value(hair));
  EXPECT_EQ(base->Resolve(), stage) << "the layer input of the stage that plays the scene";
  EXPECT_EQ(mask->Resolve(), hair);
  // Pointing the name at itself ends the redirect, so the name stands for its own entry again.
  runtime::Current().Get<Engine>().GetResourceSystem().ResourcekeyRedirect("LAST_QUEUE_TEXTURE",
                                                                           "LAST_QUEUE_TEXTURE");
  DeviceResource::Reset(runtime::Current());
}

}  // namespace
}  // namespace glimmora::engine
