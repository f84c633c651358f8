// The memory form written straight from a scene's members holds the very tables that the form made
// from the scene's info entries holds, key for key and in order, for a scene with every kind of member
// the writer meets: cameras with post effects, lights, transforms, rigid bodies, a text node, script
// behaviours with references, a render with its material, nodes under repeated and empty names, a
// node on an editor layer, and in the editor a prefab instance; and the game copy read from it holds
// the scene. The binary bundle written straight from the members (for a copy held in memory) is the
// very bundle Serialize writes from the entries, byte for byte, and is left to the entries where their
// tables would store it otherwise.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <flatbuffers/flatbuffers.h>

#include "bundle_loading/bundle_loader.h"
#include "core/behavior/orvel_behavior.h"
#include "core/bundle/bundle_buffer_writer.h"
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
  void SetUp() override { tamrixengine(runtime::Current()); }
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

// The straight bytes (when the writer gives them: `straight`), and the bytes a copy in memory is
// given, are Serialize's.
void ExpectTheBundleBytes(const Value& root, bool straight) {
  auto& bundles = runtime::Current().Get<BundleSystem>();
  bundles.SerializeToMemoryTable(root);
  const Value serialized = bundles.Serialize(root);
  ASSERT_TRUE(serialized.asString());
  const std::string& expected = *serialized.asString();
  flatbuffers::FlatBufferBuilder builder;
  const std::optional<std::string> direct = core::bundle::BundleBufferWriter(bundles, builder).Write(root);
  EXPECT_EQ(direct.has_value(), straight);
  if (direct) {
    EXPECT_TRUE(*direct == expected) << "the straight bytes differ";
  }
  const std::optional<std::string> held = bundles.SerializeToMemoryBuffer(root);
  ASSERT_TRUE(held);
  EXPECT_TRUE(*held == expected) << "the bytes held in memory differ";
}

TEST_F(MemoryFormWriter, WritesTheBytesOfTheBinaryBundle) {
  const ScenePtr scene = RichScene();
  NodePtr ball = scene->GetRootNode()->GetChildrens()[2];
  ASSERT_EQ(ball->GetName(), "Ball");
  {
    SCOPED_TRACE("the scene, two children under one name: through the entries");
    ExpectTheBundleBytes(Value(scene), false);
  }
  // The twins and the unnamed child renamed apart: every member kind is written straight.
  int n = 0;
  for (const NodePtr& child : ball->GetChildrens()) child->SetName("Child" + std::to_string(n++));
  {
    SCOPED_TRACE("the scene");
    ExpectTheBundleBytes(Value(scene), true);
  }
  {
    SCOPED_TRACE("a node with its subtree");
    ExpectTheBundleBytes(Value(scene->GetRootNode()->GetChildrens().front()), true);
  }
  {
    SCOPED_TRACE("a prefab instance in the editor, its prefab missing");
    core::SetFlag(core::kEditorFlag, value::Bool(true));
    scene->GetRootNode()->GetChildrens().back()->SetPrefabPath("comm:prefabs/form_writer_missing.prefab");
    corelib::LogCapture log;
    ExpectTheBundleBytes(Value(scene), true);
    core::SetFlag(core::kEditorFlag, value::Bool(false));
  }
  // Plain tables: numbers of either alignment, zeros of both signs, booleans, empty and filled texts,
  // number keys, maths values, and keys that an entry's table would order or merge otherwise.
  struct Case {
    const char* what;
    std::vector<std::pair<Value, Value>> pairs;
    bool straight;
  };
  const Value node(ball->GetChildrens()[0]);
  const Value other(ball->GetChildrens()[1]);
  const Case cases[] = {
      {"values of every kind",
       {{Value("a"), value::Num(1.5)},
        {Value("b"), value::Num(0.0)},
        {Value("c"), value::Num(-0.0)},
        {Value("d"), value::Bool(false)},
        {Value("e"), Value("")},
        {Value("f"), Value("text")},
        {Value("g"), Value(maths::vector3{1.0f, -2.0f, 0.0f})},
        {Value("h"), value::Bool(true)},
        {Value("i"), value::Num(-3.25)},
        {value::Int(7), Value("seven")},
        {Value("j"), Value(maths::Quaternion(0.5f, -0.5f, 0.5f, 0.5f))}},
       true},
      {"a list, then names",
       {{value::Int(1), Value("x")}, {value::Int(2), node}, {value::Int(3), value::Num(2.0)}},
       true},
      {"two nodes under one name", {{Value("first"), node}, {Value("second"), node}}, false},
      {"a node named like a key",
       {{Value(ball->GetChildrens()[0]->GetName()), value::Num(1.0)}, {Value("n"), node}},
       false},
      {"an empty text under a list key",
       {{value::Int(1), Value("")}, {value::Int(2), Value("y")}, {Value("z"), other}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TablePtr plain = value::Table::Make();
    for (const auto& [k, v] : c.pairs) plain->rawset(k, v);
    ExpectTheBundleBytes(Value(plain), c.straight);
  }
  {
    SCOPED_TRACE("a number: no class of its own");
    ExpectTheBundleBytes(value::Int(4), false);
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
