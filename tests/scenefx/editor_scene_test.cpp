// Editor scenes: what they collect and mark, how their cameras join the render queue after their
// layer, the strengths they pass into the bundle, the per-frame passes and the shared physics world,
// taking the cameras out and back, and the release.
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "engine/nodes/particle_actor.h"
#include "platform/tamrixcore/light_component.h"
#include "platform/tamrixcore/physics_world.h"
#include "platform/tamrixcore/script_component.h"
#include "render/nodes/parameter_slots.h"
#include "testing/test_class.h"
#include "value/function.h"

namespace glimmora::scenefx {
namespace {

using testing::Counter;

// Nodes are built directly with Camera, Render and Node, gathered by Objects and handed to a
// scene's LoadConfig, so no bundle is written or read. The order given to Objects stands for the
// order in which a bundle's objects are read, and several tests depend on it.
class EditorScenes : public testing::EditorSceneTest {};

TEST_F(EditorScenes, TheFirstCameraIsTheFirstActiveOfTheLowestSequenceInReadOrder) {
  const tamrixcore::CameraPtr a = Camera("a", 5), b = Camera("b", 5), high = Camera("high", 9);
  const tamrixcore::CameraPtr low = Camera("low", 7);
  EditorScenePtr scene = MakeScene();
  // The sequences in read order are 5, 9, 5, 7. The lowest, 5, gives a and b as first cameras and
  // the highest, 9, gives high as last. The camera at 7 is in neither list but still counts among
  // the four.
  scene->LoadConfig(Objects({a->GetHostNode(), high->GetHostNode(), b->GetHostNode(), low->GetHostNode()}));
  EXPECT_EQ(scene->firstCamera(), (std::vector<tamrixcore::CameraPtr>{a, b}));
  EXPECT_EQ(scene->lastCamera(), (std::vector<tamrixcore::CameraPtr>{high}));
  EXPECT_EQ(scene->sceneCamers().size(), 4u);
  EXPECT_EQ(scene->GetFirstCamera(), a);
  // The active state is looked up at each call, so switching a node off takes effect without
  // another LoadConfig.
  a->GetHostNode()->SetActive(false);
  EXPECT_EQ(scene->GetFirstCamera(), b);
  b->GetHostNode()->SetActive(false);
  // With both cameras at 5 off, the answer is null. The search does not move on to the next
  // sequence, 7, although that camera is active.
  EXPECT_EQ(scene->GetFirstCamera(), nullptr) << "no first camera is active";
  EXPECT_EQ(scene->GetLastCamera(), high);
}

TEST_F(EditorScenes, OutputCamerasTakeTheScenesTargetWhileACameraWithItsOwnKeepsItYetJoinsTheGroup) {
  const tamrixcore::CameraPtr output = Camera("output", 0);
  const tamrixcore::CameraPtr pass = Camera("pass", 1);
  const tamrixcore::RenderTargetPtr own = testing::TargetOfTheView();
  // The target is attached before the load, because already having one is what sets this camera
  // apart from an output camera.
  pass->AttachRenderTarget(own);
  pass->SetClearColor({0.0f, 0.0f, 1.0f, 1.0f});
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(Objects({output->GetHostNode(), pass->GetHostNode()}));

  ASSERT_NE(scene->mainrt(), nullptr);
  EXPECT_EQ(output->GetAttachedRenderTarget(), scene->mainrt());
  // The scene's clear colour replaces the camera's own only on cameras that take its target; the
  // blue of "pass" survives.
  EXPECT_EQ(output->GetClearColor(), kEditorSceneClearColor);
  EXPECT_EQ(scene->GetOutputTexture(), scene->mainrt()->GetAttachment(tamrixcore::TA_COLOR_0));
  EXPECT_EQ(pass->GetAttachedRenderTarget(), own);
  EXPECT_EQ(pass->GetClearColor(), (maths::Color{0.0f, 0.0f, 1.0f, 1.0f}));
  EXPECT_EQ(scene->mainOutputCamera(), (std::vector<tamrixcore::CameraPtr>{output}));
  ASSERT_NE(scene->index(), nullptr);
  // The group holds both cameras in sequence order, while mainOutputCamera lists only the one
  // drawing into the scene's target.
  ASSERT_EQ(scene->index()->cameras.size(), 2u);
  EXPECT_EQ(scene->index()->cameras[0].camera, output);
  EXPECT_EQ(scene->index()->cameras[1].camera, pass);
  // The group follows the Sticker layer's last blitter, reads that layer and is read by Output.
  EXPECT_TRUE(queue.IsActive("Sticker").value_or(false));
  // The camera started at sequence 0. Joining the queue renumbers it above the layer's last
  // blitter, so it draws after that layer is complete.
  EXPECT_GT(output->GetSequence(),
            queue.GetBlitter(queue.GetLayer(render::RenderLayer::Sticker).LastBlitter()).sequence);
  EXPECT_EQ(scene->GetInputTexture(), queue.GetTexture("Sticker"));
  // rfind with start 0 can match only at the beginning, so a result of 0 means that the name
  // starts with the prefix.
  EXPECT_EQ(scene->GetFirstNode()->GetNode()->GetName().rfind(kBlitQuadNamePrefix, 0), 0u);
}

TEST_F(EditorScenes, ComponentsAreMarkedWithTheResourceTypeExceptAParticleObjectsWhoseEmitterResetsOnRecord) {
  const tamrixcore::CameraPtr camera = Camera("camera", 0);
  const auto render = Render("render");
  tamrixcore::NodePtr lit = Node("light");
  auto light =
      std::static_pointer_cast<tamrixcore::LightComponent>(lit->CreateComponent(tamrixcore::CT_LIGHT));
  auto particle = engine::ParticleActor::Make(glimmora::testing::Classes(), defaultScene);
  ASSERT_NE(particle, nullptr);
  const tamrixcore::NodePtr emitterNode =
      std::dynamic_pointer_cast<tamrixcore::Node>(particle->GetNativeNode());
  ASSERT_NE(emitterNode, nullptr);
  // A camera is put on the emitter's node to show that the particle object is skipped as a whole:
  // it stays unmarked and is missing from sceneCamers.
  auto emitterCamera = std::static_pointer_cast<tamrixcore::CameraComponent>(
      emitterNode->CreateComponent(tamrixcore::CT_CAMERA));

  // Type 3 differs from the 0 that an unmarked component reports, so a component left out would
  // show.
  EditorScenePtr scene = MakeScene("Sticker", 3);
  scene->LoadConfig(Objects({value::Value(camera->GetHostNode()), value::Value(render->GetHostNode()),
                             value::Value(lit), value::Value(particle)}));
  EXPECT_EQ(camera->GetResourceType(), 3);
  EXPECT_EQ(render->GetResourceType(), 3);
  EXPECT_EQ(light->GetResourceType(), 3);
  EXPECT_EQ(emitterCamera->GetResourceType(), 0) << "the particle object's components stay unmarked";
  EXPECT_EQ(scene->sceneCamers().size(), 1u);
  EXPECT_EQ(scene->cpuEmitter(), emitterNode);
  EXPECT_EQ(scene->GetFirstNode()->render->GetResourceType(), 3) << "the blit quad is the scene's";

  // Time has to move off zero first, otherwise the reset in OnRecordStart could not be seen.
  particle->Emitter()->Update(0.5);
  ASSERT_GT(particle->Emitter()->GetTime(), 0.0);
  scene->OnRecordStart();
  EXPECT_EQ(particle->Emitter()->GetTime(), 0.0);
}

TEST_F(EditorScenes, AGroupRefusedByTheQueueLeavesNoHandleAndNoInput) {
  // The group is read by Output, so with that layer inactive the queue refuses to insert it.
  queue.Deactivate("Output");
  const tamrixcore::CameraPtr camera = Camera("camera", 0);
  EditorScenePtr scene = MakeScene();
  // A refused group does not make LoadConfig fail. Whether the cameras joined the queue shows only
  // in index().
  EXPECT_TRUE(scene->LoadConfig(Objects({camera->GetHostNode()})));
  EXPECT_EQ(scene->index(), nullptr);
  EXPECT_TRUE(log.Contains("InsertCameras failed"));
  EXPECT_EQ(scene->GetInputTexture(), nullptr);
  EXPECT_EQ(camera->GetAttachedRenderTarget(), scene->mainrt()) << "the cameras still draw into the target";
}

TEST_F(EditorScenes, ABundleWithoutCamerasMakesNoTargetQuadOrQueueEntryYetUpdatesItsTrees) {
  tamrixcore::NodePtr node = Node("plain");
  auto counter = AddCounter(node);
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(Objects({node}));
  EXPECT_EQ(scene->mainrt(), nullptr);
  EXPECT_EQ(scene->GetFirstNode(), nullptr);
  EXPECT_EQ(scene->index(), nullptr);
  // Disabling must also work for a scene that has no group and no quad to hide.
  scene->Disable();
  EXPECT_FALSE(scene->enable());
  // The scene's own Update does not look at the enabled flag, so the counter still moves. Skipping
  // disabled scenes is left to the manager's Update.
  scene->Update(0.1);
  EXPECT_EQ(counter->updates, 1);
}

TEST_F(EditorScenes, StrengthReachesEveryRenderWithoutAnOpacityGroupAndReadsBack) {
  const auto first = Render("first"), second = Render("second");
  tamrixcore::NodePtr parent = Node("parent");
  const auto child = Render("child", parent);
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(Objects({first->GetHostNode(), child->GetHostNode(), parent, second->GetHostNode()}));
  // Until a strength has been set the answer is empty, which keeps "never set" apart from a
  // strength of 0.
  EXPECT_EQ(scene->GetMakeupStrength(), std::nullopt);
  // False says only that no opacity group took the value. The renders receive it all the same, as
  // the loop below checks.
  EXPECT_FALSE(scene->SetMakeupStrength(0.25)) << "no group takes it";
  const int slot = render::UniformSlot("_Strength");
  for (const auto& render : {first, second, child}) {
    const value::Value set = render->GetParameter(slot);
    // The strength is stored as a one-component vector, not as a plain number, so it has to be
    // read as vector1.
    const auto* strength = set.as<maths::vector1>();
    ASSERT_NE(strength, nullptr);
    EXPECT_FLOAT_EQ(strength->x, 0.25f);
  }
  // 0.25 has an exact binary form, so it equals the double even after being held as a float.
  EXPECT_DOUBLE_EQ(scene->GetMakeupStrength().value_or(-1), 0.25);
}

// A stand-in opacity group: a behaviour with an alphaTable whose RecursiveNode is recorded.
value::TablePtr OpacityGroup(std::vector<std::pair<value::Value, double>>& calls) {
  value::TablePtr group = value::Table::Make();
  group->rawset("alphaTable", value::Value(value::Table::Make()));
  group->rawset("RecursiveNode",
                value::Value(value::MakeFunction("RecursiveNode", [&calls](const value::Values& a) {
                  // Argument 1 is the node and argument 2 the strength; a strength that is not a
                  // number is recorded as -1. The list is captured by reference, so the caller
                  // must keep it alive for as long as the group may be called.
                  calls.emplace_back(value::Arg(a, 1), value::Arg(a, 2).asNumber().value_or(-1));
                  return value::Values{};
                })));
  return group;
}

TEST_F(EditorScenes, AnOpacityGroupTakesTheStrengthAndTheObjectsAfterItGetNone) {
  const auto before = Render("before"), after = Render("after");
  tamrixcore::NodePtr holder = Node("group");
  std::vector<std::pair<value::Value, double>> calls;
  value::TablePtr group = OpacityGroup(calls);
  // RecursiveNode is called with the node stored under this key, which is why the recorded call is
  // compared with holder.
  group->rawset("Node", value::Value(holder));
  // The group is found through the script instances of a node in the list, so it is attached as
  // one.
  std::static_pointer_cast<tamrixcore::ScriptComponent>(holder->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance("group", value::Value(group));
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(Objects({before->GetHostNode(), holder, after->GetHostNode()}));

  // True means that a group took the strength, the opposite of the test without a group.
  EXPECT_TRUE(scene->SetMakeupStrength(0.5));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, value::Value(holder));
  EXPECT_DOUBLE_EQ(calls[0].second, 0.5);
  const int slot = render::UniformSlot("_Strength");
  // The objects are walked in read order and the walk ends at the group. "before" had already been
  // given its value, while "after" is never reached, so the order of the list decides who gets
  // one.
  EXPECT_NE(before->GetParameter(slot).as<maths::vector1>(), nullptr);
  EXPECT_TRUE(after->GetParameter(slot).isAbsent());
}

TEST_F(EditorScenes, FaceBeautyStrengthGoesToTheFirstHandlerOrAnswersFalse) {
  tamrixcore::NodePtr plain = Node("plain");
  // This node has a behaviour but no SetBeautyStrength. That alone gives false here, and in the
  // second scene the search must pass over it to reach "beauty".
  AddCounter(plain);
  EditorScenePtr without = MakeScene();
  without->LoadConfig(Objects({plain}));
  EXPECT_EQ(without->SetFaceBeautyStrength(value::Int(2), 0.7), value::Bool(false));

  tamrixcore::NodePtr beauty = Node("beauty");
  auto handler = AddCounter(beauty);
  std::vector<double> seen;
  handler->rawset("SetBeautyStrength",
                  value::Value(value::MakeFunction("SetBeautyStrength", [&seen](const value::Values& a) {
                    seen.push_back(value::Arg(a, 1).asNumber().value_or(-1));
                    seen.push_back(value::Arg(a, 2).asNumber().value_or(-1));
                    // The handler's return value is passed on unchanged, so callers may get
                    // something other than a boolean. False stands for no handler.
                    return value::Values{value::Value("taken")};
                  })));
  EditorScenePtr with = MakeScene();
  with->LoadConfig(Objects({plain, beauty}));
  EXPECT_EQ(with->SetFaceBeautyStrength(value::Int(2), 0.7), value::Value("taken"));
  // Exactly two numbers, the type and the strength, also show that the handler ran once.
  EXPECT_EQ(seen, (std::vector<double>{2, 0.7}));
}

TEST_F(EditorScenes, EachUpdateStepsTheSharedPhysicsWorldOnceAndTheOtherFormNever) {
  // Both scenes hold nodes of defaultScene, so they share its physics world, and each scene's
  // Update steps it.
  EditorScenePtr one = MakeScene(), two = MakeScene();
  one->LoadConfig(Objects({Node("one")}));
  two->LoadConfig(Objects({Node("two")}));
  const std::shared_ptr<tamrixcore::PhysicsWorld> world = defaultScene->GetPhysicWorld();
  ASSERT_TRUE(world);
  one->Update(0.04);
  two->Update(0.02);
  EXPECT_EQ(world->UpdateCount(), 2u);
  EXPECT_EQ(world->KinematicsCount(), 2u);
  // The last step is the second scene's 0.02; the two time spans are not added up.
  EXPECT_DOUBLE_EQ(world->LastStep().timespan, 0.02);
  // Ten sub-steps of 1/300 s span about 0.033 s, more than the 0.02 s of this step, which takes
  // six.
  EXPECT_EQ(world->LastStep().maxSubSteps, 10);
  EXPECT_DOUBLE_EQ(world->LastStep().fixedStep, 1.0 / 300.0);
  EXPECT_DOUBLE_EQ(world->LastKinematics().threshold, 0.2);
  EXPECT_EQ(world->LastKinematics().iterations, 5);
  // This form leaves the shared world alone, so the count stays at 2.
  one->UpdateWithOutPhysic(0.04);
  EXPECT_EQ(world->UpdateCount(), 2u);
}

TEST_F(EditorScenes, TheUpdatePassesVisitActiveRootTreesOnlyEachNodeOnce) {
  tamrixcore::NodePtr root = Node("root");
  tamrixcore::NodePtr child = Node("child", root);
  tamrixcore::NodePtr off = Node("off", root);
  tamrixcore::NodePtr below = Node("below off", off);
  auto atRoot = AddCounter(root), atChild = AddCounter(child), atBelow = AddCounter(below);
  // Only "off" is inactive. "below" is active itself, so its count of 0 comes from its parent
  // being skipped.
  off->SetActive(false);
  EditorScenePtr scene = MakeScene();
  // The reader lists children before parents; only the root is updated as a root.
  scene->LoadConfig(Objects({below, off, child, root}));
  // A root's key is its object id written in decimal. The three nodes with a parent get no key,
  // although they are in the list too.
  EXPECT_EQ(scene->rootNodeKeys(), (std::vector<std::string>{std::to_string(root->GetObjectID())}));
  scene->Update(0.1);
  EXPECT_EQ(atRoot->updates, 1);
  EXPECT_EQ(atRoot->lateUpdates, 1);
  // The child is both a list entry and part of the root's tree, so a count of 1 shows that it is
  // not updated twice.
  EXPECT_EQ(atChild->updates, 1);
  EXPECT_EQ(atBelow->updates, 0) << "an inactive node is skipped with its subtree";
}

TEST_F(EditorScenes, CamerasTakenOutAndLoadedAgainFormTheSameGroupWithOneBlitQuad) {
  const tamrixcore::CameraPtr a = Camera("a", 0), b = Camera("b", 3);
  tamrixcore::NodePtr root = a->GetHostNode();
  auto counter = AddCounter(root);
  const value::TablePtr objects = Objects({root, b->GetHostNode()});
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(objects);
  // Target and queue count are noted now, to tell a scene that reuses its parts from one that
  // builds new ones.
  const tamrixcore::RenderTargetPtr target = scene->mainrt();
  const std::size_t inserted = queue.GetLayer(render::RenderLayer::Sticker).insertedCameraQueues.size();

  // Taking the cameras out drops the queue handle, detaches the targets and hides the quad, but
  // the target itself is kept for the next load.
  scene->RemoveCurrentSceneCameras();
  scene->Disable();
  EXPECT_EQ(scene->index(), nullptr);
  EXPECT_EQ(a->GetAttachedRenderTarget(), nullptr);
  EXPECT_FALSE(scene->GetFirstNode()->isshow);
  EXPECT_EQ(queue.GetLayer(render::RenderLayer::Sticker).insertedCameraQueues.size(), inserted - 1);

  // The same objects are loaded into the same scene. The collected lists must be filled afresh and
  // not added to, or the sizes below would be 4 instead of 2.
  scene->LoadConfig(objects);
  scene->Enable();
  ASSERT_NE(scene->index(), nullptr);
  ASSERT_EQ(scene->index()->cameras.size(), 2u);
  EXPECT_EQ(scene->index()->cameras[0].camera, a);
  EXPECT_EQ(scene->index()->cameras[1].camera, b);
  EXPECT_EQ(queue.GetLayer(render::RenderLayer::Sticker).insertedCameraQueues.size(), inserted);
  EXPECT_EQ(scene->mainrt(), target);
  EXPECT_EQ(a->GetAttachedRenderTarget(), target);
  EXPECT_EQ(scene->mainOutputCamera().size(), 2u);
  EXPECT_EQ(scene->sceneCamers().size(), 2u);
  EXPECT_EQ(scene->rootNodeKeys().size(), 2u);
  // The hidden quad is shown again; making a new one would leave two nodes with this prefix.
  EXPECT_EQ(NodesNamed(kBlitQuadNamePrefix), 1);
  EXPECT_TRUE(scene->GetFirstNode()->isshow);
  scene->Update(0.1);
  // One update after two loads shows that the root was not registered twice.
  EXPECT_EQ(counter->updates, 1);

  // Loaded again while inserted: still one group.
  scene->LoadConfig(objects);
  // This time the old group was still in the queue. It has to be replaced, since a second one
  // would make the count inserted + 1.
  EXPECT_EQ(queue.GetLayer(render::RenderLayer::Sticker).insertedCameraQueues.size(), inserted);
}

TEST_F(EditorScenes, TheReleaseDeletesTheRootTreesTheQuadAndTheQueueEntry) {
  const tamrixcore::CameraPtr camera = Camera("camera", 0);
  tamrixcore::NodePtr root = Node("root");
  tamrixcore::NodePtr child = Node("child", root);
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(Objects({child, root, camera->GetHostNode()}));
  // The quad is fetched before the release, and the node pointers are held too, so their released
  // flags can be read afterwards.
  const auto quad = scene->GetFirstNode();
  scene->ReleaseResource();
  EXPECT_TRUE(root->isReleased());
  // The child is listed ahead of its root, yet both end up released together with the root's tree.
  EXPECT_TRUE(child->isReleased());
  EXPECT_TRUE(camera->isReleased());
  EXPECT_TRUE(quad->node->isReleased());
  EXPECT_EQ(scene->index(), nullptr);
  EXPECT_EQ(scene->ObjectCount(), 0u);
  EXPECT_TRUE(queue.GetLayer(render::RenderLayer::Sticker).insertedCameraQueues.empty());
  EXPECT_EQ(log.Count("Detach Main RenderTarget"), 1u);
}

TEST_F(EditorScenes, WithAdvancedShadingTheOutputPassesTheLinearToGammaPassRightAfterTheGroup) {
  // The flag belongs to the framework and not to the scene, so it is set before the load that
  // builds the extra pass and switched off again at the end.
  engine.GetFramework().SetEditorAdvancedShading(true);
  const tamrixcore::CameraPtr camera = Camera("camera", 0);
  EditorScenePtr scene = MakeScene();
  scene->LoadConfig(Objects({camera->GetHostNode()}));
  ASSERT_NE(scene->srgb2normal_camera(), nullptr);
  ASSERT_NE(scene->srgbOutputTex(), nullptr);
  // The queue gets its picture through fnGetTex. Here that is the converted texture, not the one
  // the scene's cameras draw into.
  EXPECT_EQ(scene->index()->fnGetTex(), scene->srgbOutputTex());
  // One above the scene's only camera, so the conversion runs once the picture is finished and
  // before anything later reads it.
  EXPECT_EQ(scene->srgb2normal_camera()->GetSequence(), camera->GetSequence() + 1);
  EXPECT_EQ(scene->srgb2normal_camera()->camera->GetLayerMask(), EditorSceneSrgb2NormalMask);
  // Camera and quad share a mask of their own, which limits this pass to the quad.
  EXPECT_EQ(scene->srgb2normal_quad()->node->Layer(), EditorSceneSrgb2NormalMask);
  // This closes the chain: the cameras draw the output texture, the quad samples it, and the pass
  // writes srgbOutputTex for the queue.
  EXPECT_EQ(Sampled(scene->srgb2normal_quad()->node), scene->GetOutputTexture());
  engine.GetFramework().SetEditorAdvancedShading(false);
}

}  // namespace
}  // namespace glimmora::scenefx
