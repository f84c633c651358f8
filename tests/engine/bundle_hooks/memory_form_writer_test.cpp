// The memory form written straight from a scene's members holds the very tables that the form made
// from the scene's info entries holds, key for key and in order, for a scene with every kind of member
// the writer meets: cameras with post effects, lights, transforms, rigid bodies, a text node, script
// behaviours with references, a render with its material, nodes under repeated and empty names, a
// node on an editor layer, and in the editor a prefab instance; and the game copy read from it holds
// the scene.
#include <gtest/gtest.h>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "core/object_model.h"
#include "core/types/script_types.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/physics_components.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/table_difference.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::engine {
namespace {

using bundle_loading::BundleLoader;
using core::bundle::BundleSystem;
using core::bundle::DeserializeMode;
using value::TablePtr;
using value::Value;

const value::ClassPtr& Follower() {
  static const char clsKey = 0;
  const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(&clsKey, [] {
    value::ClassPtr c = core::DefineBehavior<core::OrvelBehavior>(glimmora::testing::Classes(), "Follower");
    const auto& t = core::types::ScriptTypes();
    core::MemberRegister(c, "speed", Value(core::Construct(t.FloatType)));
    core::MemberRegister(c, "label", Value(core::Construct(t.StringType)));
    const Value nodeType(runtime::Current().Get<value::ClassTable>().GetRttiShared("Node"));
    core::MemberRegister(c, "target", Value(core::Construct(t.ReferenceType, {nodeType})));
    return c;
  });
  return cls;
}

class MemoryFormWriter : public ::testing::Test {
 protected:
  void SetUp() override { tamrixengine(); }
  void TearDown() override { runtime::Current().Get<Engine>().Reset(); }

  // A scene with every kind of member the writer meets.
  ScenePtr RichScene() {
    ScenePtr scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("rich");
    NodePtr cameraNode = scene->CreateNode(CT_NODE);
    cameraNode->SetName("Camera");
    auto camera = std::static_pointer_cast<CameraComponent>(cameraNode->CreateComponent(CT_CAMERA));
    camera->SetLayerMask((std::uint64_t{1} << 63) | 6);
    PostEffectPtr effect = camera->CreatePostEffect();
    effect->PushMetadata(std::make_shared<PathMetadata>("comm:posteffects/bloom.lua"));
    EXPECT_TRUE(effect->CreateResource());
    effect->SetParameter("strength", value::Num(0.75));

    NodePtr lamp = scene->CreateNode(CT_NODE);
    lamp->SetName("Lamp");
    auto light = std::static_pointer_cast<LightComponent>(lamp->CreateComponent(CT_LIGHT));
    light->SetColor({1.0f, 0.5f, 0.25f});
    auto place = std::static_pointer_cast<TransformComponent>(lamp->CreateComponent(CT_TRANSFORM));
    place->SetLocalPosition({0.5f, 4.0f, -2.0f});
    place->SetLocalRotation(maths::Quaternion(0.5f, -0.5f, 0.5f, 0.5f));

    NodePtr ball = scene->CreateNode(CT_NODE);
    ball->SetName("Ball");
    std::static_pointer_cast<RigidBodyComponent>(ball->CreateComponent(CT_RIGID_BODY))->Mass = 3.0;
    // Children under one name (the last one written keeps the first one's place), one without a
    // name, and one on an editor layer, which is not written.
    for (int i = 0; i < 3; ++i) {
      NodePtr twin = scene->CreateNode(CT_NODE);
      twin->SetName("Twin");
      if (i == 1) twin->CreateComponent(CT_TRANSFORM);
      ball->AttachNode(twin);
    }
    NodePtr unnamed = scene->CreateNode(CT_NODE);
    unnamed->SetName("");
    ball->AttachNode(unnamed);
    NodePtr gizmo = scene->CreateNode(CT_NODE);
    gizmo->SetName("Gizmo");
    gizmo->SetLayer(MC_MASK_EDITOR_SCENE_LAYER);
    ball->AttachNode(gizmo);

    auto text = std::static_pointer_cast<TextNode>(scene->CreateNode(CT_TEXT_NODE));
    text->SetName("Title");
    text->Text = "hello";

    NodePtr scripted = scene->CreateNode(CT_NODE);
    scripted->SetName("Scripted");
    auto behaviour = core::Construct(Follower());
    core::SetScriptValue(Value(behaviour), "speed", value::Num(2.5));
    core::SetScriptValue(Value(behaviour), "label", Value(""));
    core::SetScriptValue(Value(behaviour), "target", Value(ball));
    std::static_pointer_cast<ScriptComponent>(scripted->CreateComponent(CT_SCRIPT))
        ->AddInstance("comm:scripts/follower.lua", Value(behaviour));

    NodePtr sticker = scene->CreateNode(CT_NODE);
    sticker->SetName("Sticker");
    auto render = std::static_pointer_cast<RenderComponent>(sticker->CreateComponent(CT_RENDER));
    render->PushMetadata(std::make_shared<PathMetadata>("comm:documents/material/flatcolor.material"));
    render->PushMetadata(RenderObjectMeshMetadata::Quad());
    EXPECT_TRUE(render->CreateResource());
    return scene;
  }

  // Both forms of the same scene; the first write gives every node its id, so both see the same ones.
  void ExpectTheSameForms(const Value& root) {
    auto& bundles = runtime::Current().Get<BundleSystem>();
    bundles.SerializeToMemoryTable(root);
    const TablePtr direct = bundles.SerializeToMemoryTable(root);
    const TablePtr throughEntries = bundles.SerializeToMemoryTableThroughEntries(root);
    ASSERT_TRUE(direct && throughEntries);
    EXPECT_EQ(glimmora::testing::TableDifference(*direct, *throughEntries), "");
  }
};

TEST_F(MemoryFormWriter, WritesTheTablesOfTheInfoEntries) {
  const ScenePtr scene = RichScene();
  {
    SCOPED_TRACE("the scene");
    ExpectTheSameForms(Value(scene));
  }
  {
    SCOPED_TRACE("a node with its subtree");
    ExpectTheSameForms(Value(scene->GetRootNode()->GetChildrens().front()));
  }
  {
    SCOPED_TRACE("a prefab instance in the editor, its prefab missing");
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    scene->GetRootNode()->GetChildrens().back()->SetPrefabPath("comm:prefabs/form_writer_missing.prefab");
    corelib::LogCapture log;
    ExpectTheSameForms(Value(scene));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "origin prefab path is not exist"));
  }
  {
    SCOPED_TRACE("a plain table and a number");
    TablePtr plain = value::Table::Make();
    plain->rawset("ball", Value(scene->GetRootNode()->GetChildrens().front()));
    plain->rawset("count", value::Int(3));
    ExpectTheSameForms(Value(plain));
    ExpectTheSameForms(value::Int(4));
  }
}

TEST_F(MemoryFormWriter, TheCopyReadFromItHoldsTheScene) {
  const ScenePtr scene = RichScene();
  const TablePtr form = runtime::Current().Get<BundleSystem>().SerializeToMemoryTable(Value(scene));
  auto result =
      runtime::Current().Get<BundleLoader>().DeserializeFromMemoryTable(form, DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  const ScenePtr copy = result.scene.asHandleOf<Scene>();
  ASSERT_TRUE(copy);
  std::vector<std::string> names, copied;
  for (const NodePtr& n : scene->GetRootNode()->Subtree())
    if (!n->isLayer(MC_MASK_EDITOR_SCENE_LAYER)) names.push_back(n->GetName());
  for (const NodePtr& n : copy->GetRootNode()->Subtree()) copied.push_back(n->GetName());
  // Of the three twins one comes back, in the first one's place.
  names.erase(std::find(names.begin(), names.end(), "Twin") + 1,
              std::find(names.begin(), names.end(), "Twin") + 3);
  EXPECT_EQ(copied, names);
}

}  // namespace
}  // namespace glimmora::engine
