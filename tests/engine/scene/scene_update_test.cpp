/*
 * Checks the order of work in a scene frame and the scene operations that create and delete nodes.
 * The frame tests attach Probe behaviours to nodes, replace the runtime's component hook passes
 * with functions that log, and compare the shared journal with the exact expected sequence.
 * Journal lines carry engine state such as running time and frame count, so they also show which
 * engine steps had already run. The scene's time scale is 2, so a frame time of 0.1 reaches hooks
 * and scripts as 0.2. The remaining tests cover the script list, deletion order and what each node
 * factory sets up.
 */
#include <gtest/gtest.h>

#include "core/behavior/orvel_behavior.h"
#include "core/object_model.h"
#include "engine/layer/class_extensions.h"
#include "engine/layer/tamrixcore_names.h"
#include "engine/layer/tamrixengine.h"
#include "engine/scene/component_hook_passes.h"
#include "engine/scene/scene_extension.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/tamrixcore/transform_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::engine {
namespace {

using value::Value;

// Points at the running test's calls list, and is null outside a test. File-wide because the hook
// pass functions and the probes both write to it.
std::vector<std::string>* journal = nullptr;

std::string Fmt(double v) {
  char text[32];
  // %g drops trailing zeros and rounds to six significant digits, so 0.1 scaled by 2 prints as
  // "0.2" and the expected strings stay exact.
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

// A behaviour that writes each hook into the journal with what the engine had done by then.
class Probe : public core::OrvelBehavior {
 public:
  std::string name;
  std::weak_ptr<Scene> scene;  // weak: the scene holds the behaviour through its component
  std::weak_ptr<IComponent> host;
  std::function<void()> onUpdate;

 protected:
  // host and scene are locked without a null check in these hooks, so both must be set before the
  // behaviour can run, as Attach does.
  void _OnStart() override { Write("Start host started=" + std::to_string(host.lock()->isStarted())); }
  void _OnUpdate(double t) override {
    Write("Update " + Fmt(t) + " running=" + Fmt(scene.lock()->RunningTime()));
    // Runs the callback once: exchange empties the member before the call, so later updates skip
    // it, and the function being run is a separate object that stays alive until it returns.
    if (onUpdate) std::exchange(onUpdate, nullptr)();
  }
  void _OnLateUpdate(double t) override {
    Write("LateUpdate " + Fmt(t) + " frames=" + std::to_string(scene.lock()->FrameCount()));
  }
  void _OnAfterRender() override { Write("AfterRender"); }

 private:
  void Write(const std::string& text) {
    // The null check matters during TearDown, when the scene is deleted after the journal has been
    // detached.
    if (journal) journal->push_back(name + " " + text);
  }
};

class SceneUpdate : public ::testing::Test {
 protected:
  void SetUp() override {
    tamrixengine(runtime::Current());
    journal = &calls;
    SceneHookPasses(runtime::Current()).update = [](const ScenePtr& s, double t) {
      journal->push_back("hooks update " + Fmt(t) + " " + s->GetName());
    };
    SceneHookPasses(runtime::Current()).late = [](const ScenePtr&, double t) {
      journal->push_back("hooks late " + Fmt(t));
    };
    scene = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("update");
    scene->SetTimeScale(2.0);  // the scene clock doubles the frame time
  }
  void TearDown() override {
    // Detached before the scene is deleted, so anything a probe might write during deletion is
    // dropped.
    journal = nullptr;
    runtime::Current().Get<Engine>().GetSceneManager().DeleteSceneById(scene->GetStaticID());
  }

  std::shared_ptr<Probe> Attach(const NodePtr& node, const std::string& name) {
    // Its address serves as the key for a per-runtime slot, so the Probe class is defined once in
    // each runtime and reused by later Attach calls.
    static const char clsKey = 0;
    const value::ClassPtr& cls = runtime::Current().Local<value::ClassPtr>(
        &clsKey, [] { return core::DefineBehavior<Probe>(glimmora::testing::Classes(), "Probe"); });
    auto component = std::static_pointer_cast<ScriptComponent>(node->CreateComponent(CT_SCRIPT));
    auto probe = core::ConstructAs<Probe>(cls);
    // The fields are filled before Awake and AddInstance, since the hooks use them as soon as the
    // scene can run the behaviour.
    probe->name = name;
    probe->scene = scene;
    probe->host = component;
    probe->Awake();
    component->AddInstance("comm:script/" + name + ".lua", Value(probe));
    return probe;
  }

  std::vector<std::string> calls;
  ScenePtr scene;
};

TEST_F(SceneUpdate, RunsTheEngineStepsHooksAndScriptsInOrder) {
  auto probe = Attach(scene->CreateNode(CT_NODE), "a");
  Update(scene, 0.1);
  // Running time is already 0.2 in the script's Update, so the scene clock advances first. The
  // frame count is still 0 in LateUpdate and reads 1 once the call returns, so it rises after the
  // scripts are done.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "a Start host started=1",   // after the engine's own OnStart
                       "hooks update 0.2 update",  // after the engine's own OnUpdate, with the scene time
                       "a Update 0.2 running=0.2", "hooks late 0.2",
                       "a LateUpdate 0.2 frames=0",  // before the engine's OnPreRender
                   }));
  EXPECT_EQ(scene->FrameCount(), 1u);
  calls.clear();
  Update(scene, 0.1);
  // Running time is 0.4 after two scaled steps of 0.2.
  EXPECT_EQ(calls, (std::vector<std::string>{"hooks update 0.2 update", "a Update 0.2 running=0.4",
                                             "hooks late 0.2", "a LateUpdate 0.2 frames=1"}))
      << "the start hook runs once";
  calls.clear();
  // A separate call from Update, which is why no AfterRender line appeared in the lists above.
  AfterRender(scene, 0.1);
  EXPECT_EQ(calls, std::vector<std::string>{"a AfterRender"});
  (void)probe;
}

TEST_F(SceneUpdate, WithoutScriptsOnlyTheEngineStepsAndHookPassesRun) {
  Update(scene, 0.05);
  EXPECT_EQ(calls, (std::vector<std::string>{"hooks update 0.1 update", "hooks late 0.1"}));
  EXPECT_EQ(scene->FrameCount(), 1u);
  EXPECT_DOUBLE_EQ(scene->RunningTime(), 0.1);
}

TEST_F(SceneUpdate, ABehaviourActivatedDuringAnUpdateStartsOnTheNextCall) {
  // Empties both hook passes, so the journal holds script lines alone; Update has to cope with
  // passes that are not set.
  SceneHookPasses(runtime::Current()) = {};
  auto first = Attach(scene->CreateNode(CT_NODE), "a");
  // Attaches "b" while the scene is in the middle of running its scripts. It must not join that
  // same frame, not even for LateUpdate.
  first->onUpdate = [this] { Attach(scene->CreateNode(CT_NODE), "b"); };
  Update(scene, 0.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a Start host started=1", "a Update 0.2 running=0.2",
                                             "a LateUpdate 0.2 frames=0"}));
  calls.clear();
  Update(scene, 0.1);
  // On the next call "b" starts before any script updates, and both Updates finish before the
  // first LateUpdate.
  EXPECT_EQ(calls, (std::vector<std::string>{"b Start host started=1", "a Update 0.2 running=0.4",
                                             "b Update 0.2 running=0.4", "a LateUpdate 0.2 frames=1",
                                             "b LateUpdate 0.2 frames=1"}));
}

TEST_F(SceneUpdate, ScriptListAnswersBehaviourInstances) {
  auto probe = Attach(scene->CreateNode(CT_NODE), "a");
  value::TablePtr list = GetActivedScriptComponents(scene);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->length(), 1);
  // The list counts from 1, as script tables do, and holds the behaviour itself, not the component
  // that carries it.
  EXPECT_EQ(list->rawget(value::Int(1)), Value(probe));
}

TEST_F(SceneUpdate, DeleteNodeDestroysComponentsFirstAndIsHarmlessTwice) {
  NodePtr parent = CreateGenericNode(scene);
  NodePtr child = CreateGenericNode(scene);
  parent->AttachNode(child);
  auto childScript = child->CreateComponent(CT_SCRIPT);
  // The replacement stays installed for the rest of the process: it writes into a journal it shares.
  static const auto journal = std::make_shared<std::vector<std::string>>();
  // This static hides the file-level pointer of the same name within the test. It is emptied first
  // because it outlives the test and could hold lines from an earlier run in the same process.
  journal->clear();
  const auto& destroyed = *journal;
  // Wraps ScriptComponent's Destroy: the installer is given the existing operation and returns one
  // that logs the state of the host node first.
  runtime::Current().Get<value::ClassTable>().InstallOperation(
      "test destroy order", ScriptComponent::Type(), "Destroy", [](Operation kept) {
        return value::MakeFunction("Destroy", [kept](const value::Values& args) -> value::Values {
          auto c = value::Arg(args, 0).asHandleOf<IComponent>();
          auto host = c->GetHostNode();
          journal->push_back(std::string("script of a node ") +
                             (!host || host->isReleased() ? "deleted" : "still there"));
          // Hands on to the kept operation; without it script components would be logged but not
          // destroyed.
          return kept->body(args);
        });
      });
  // Fetched ahead of the deletion, so its destroyed state can still be read once the node is gone.
  auto transform = parent->GetComponent(CT_TRANSFORM);
  DeleteNode(scene, Value(parent->GetStaticID()));  // by UUID
  // One line, from the script on the child: deleting the parent reaches its descendants, and
  // components go while their node still exists. The transforms log nothing, as only
  // ScriptComponent's Destroy is wrapped.
  EXPECT_EQ(destroyed, std::vector<std::string>{"script of a node still there"});
  EXPECT_TRUE(transform->isDestroyed());
  EXPECT_TRUE(childScript->isDestroyed());
  EXPECT_TRUE(parent->isReleased());
  EXPECT_TRUE(child->isReleased());
  // The handle now refers to a released node, and the next call passes no node at all. Both must
  // return quietly, and the count below shows that nothing is destroyed twice.
  EXPECT_NO_THROW(DeleteNode(scene, Value(parent)));
  EXPECT_NO_THROW(DeleteNode(scene, Value()));
  EXPECT_EQ(destroyed.size(), 1u);

  // A node the engine will not delete keeps its components: one of another scene, the root node.
  ScenePtr other = runtime::Current().Get<Engine>().GetSceneManager().CreateScene("other");
  NodePtr foreign = CreateGenericNode(other);
  DeleteNode(scene, Value(foreign));
  EXPECT_FALSE(foreign->isReleased());
  EXPECT_FALSE(foreign->GetComponent(CT_TRANSFORM)->isDestroyed());
  // Gives the root a component, so there is something to show that the refused deletion left it
  // intact.
  auto rootTransform = scene->GetRootNode()->CreateComponent(CT_TRANSFORM);
  DeleteNode(scene, Value(scene->GetRootNode()));
  EXPECT_FALSE(rootTransform->isDestroyed());
  // TearDown deletes only the fixture's own scene, so this one is removed here.
  runtime::Current().Get<Engine>().GetSceneManager().DeleteSceneById(other->GetStaticID());
}

TEST_F(SceneUpdate, FactoriesMakeGenericAndTextNodesAndNothingForJoints) {
  NodePtr generic = CreateGenericNode(scene);
  ASSERT_TRUE(generic);
  auto t = generic->GetComponentAs<TransformComponent>(CT_TRANSFORM);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetLocalPosition(), maths::vector3(0.0f));

  auto text = std::dynamic_pointer_cast<TextNode>(CreateTextNode(scene, tamrixcore::DefaultFontFile()));
  ASSERT_TRUE(text);
  EXPECT_EQ(text->Text, "Text");
  EXPECT_EQ(text->FontSize, 50);
  EXPECT_EQ(text->FontPath, tamrixcore::DefaultFontFile());
  EXPECT_EQ(text->FontSceneID, scene->GetStaticID()) << "the font is described for this scene";
  EXPECT_TRUE(text->isResourceReady()) << "the factory makes the font resource";
  EXPECT_EQ(text->Size, maths::vector2(50.0f, 50.0f));
  ASSERT_TRUE(text->GetComponent(CT_RENDER));

  auto sdf = std::dynamic_pointer_cast<SDFTextNode>(
      CreateSDFTextNode(scene, "comm:fonts/a.fnt", "comm:fonts/a.png"));
  ASSERT_TRUE(sdf);
  EXPECT_EQ(sdf->PicturePath, "comm:fonts/a.png");
  EXPECT_EQ(sdf->FontPath, "comm:fonts/a.fnt");
  auto sdfRender = sdf->GetComponentAs<RenderComponent>(CT_RENDER);
  ASSERT_TRUE(sdfRender);
  // The atlas is not read from the node but from the material parameter that the render component
  // holds, which is where the factory has to put it.
  auto atlas = sdfRender
                   ->GetParameter(runtime::Current().Get<Engine>().GetMaterialSystem().NewParameterSlot(
                       UNIFORM, "TEXTURE_DIFFUSE"))
                   .asHandleOf<TextureEntity>();
  ASSERT_TRUE(atlas) << "the atlas is the render's diffuse texture";
  EXPECT_EQ(atlas->GetJobType(), JT_SYNCHRONOUS);
  auto file = std::dynamic_pointer_cast<const TextureFileMetadata>(atlas->Metadata().at(0));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Path, "comm:fonts/a.png");
  EXPECT_EQ(file->Usage, TU_STATIC);
  EXPECT_EQ(file->Format, PF_AUTO);
  EXPECT_FALSE(file->Mipmap);
  EXPECT_EQ(file->WrapS, TW_CLAMP_TO_EDGE);
  EXPECT_EQ(file->WrapT, TW_CLAMP_TO_EDGE);
  EXPECT_EQ(file->MinFilter, TF_LINEAR);
  EXPECT_EQ(file->MagFilter, TF_LINEAR);

  const auto before = scene->AllNodes().size();
  // Answers no values, not a null node, and the node count before and after shows that nothing was
  // added on the way.
  EXPECT_TRUE(CallOperation(Value(scene), "CreateJointNode").empty());
  EXPECT_EQ(scene->AllNodes().size(), before);
  const Value particles = CallOperation(Value(scene), "CreateParticleNode")[0];
  EXPECT_EQ(core::GetTypeNameText(particles), "ParticleNode") << "a particle actor of the scene";
  // Plain CreateNode adds no components, whereas CreateGenericNode above came with a transform.
  EXPECT_EQ(CallOperation(Value(scene), "CreateNode", {value::Int(CT_NODE)})[0]
                .asHandleOf<Node>()
                ->GetComponents()
                .size(),
            0u);
}

}  // namespace
}  // namespace glimmora::engine
