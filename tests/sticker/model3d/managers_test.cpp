// The 3D model managers of a head target: when one is built, which element class each model folder
// gets, where the models are queued, looping, the group occluder heads and passes of version "3.0",
// agents by name, a "3.0" package without scene description, and the release.
#include <gtest/gtest.h>

#include "core/json/orvel_json.h"
#include "model_fixture.h"
#include "platform/corelib/log.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/headtarget/headtarget.h"
#include "sticker/model3d/modelnode3_new.h"
#include "sticker/model3d/modelnode3_old.h"
#include "sticker/model3d/threesticker3.h"

namespace glimmora::sticker::model3d {
namespace {

value::Value Json(const std::string& text) {
  return core::LoadJsonString(value::Value(text));
}

// A scene description naming each model as a top-level object without renderers.
value::Value SceneOf(const std::vector<std::string>& names) {
  // The root takes index 0, which the scene reader never turns into an entry, so the given names
  // start at index 1. Without it the first name would take that place and be lost.
  std::string objects = R"({"name": "root"})";
  for (const auto& name : names) objects += R"(, {"name": ")" + name + R"("})";
  return Json(R"({"gameobject": [)" + objects + "]}");
}

// Prepares a render queue with the Output layer active and two model folders for configs to name:
// m2 with a version 2 description and m4 with a version 3 one. The queue is looked up in the
// current runtime, the same one the managers are built on.
class ModelManagerTest : public ModelFolderTest {
 protected:
  void SetUp() override {
    ModelFolderTest::SetUp();
    main = std::make_shared<render::CameraNode>();
    queue().Initialize(main);
    ASSERT_TRUE(queue().Activate("Output"));
    parameters.folder = root.path().string();
    Folder("m2", SkinnedVersion2());
    Folder("m4", SkinnedVersion3(4));
  }
  static render::RenderQueue& queue() { return runtime::Current().Get<render::RenderQueue>(); }
  static bool InLayer(render::RenderLayer layer, const render::VirtualNode& node) {
    return queue().GetLayer(layer).nodes.contains(node.node->GetObjectID());
  }

  std::shared_ptr<render::CameraNode> main;
  ParseParameters parameters;
  corelib::LogCapture log;
};

TEST_F(ModelManagerTest, OnlyAModelListBuildsAManager) {
  int built = 0;
  runtime::Current().Get<ElementManagers>().Set(ElementKind::Models, [&](const ManagerRequest&) {
    ++built;
    return std::make_shared<threesticker>(runtime::Current());
  });
  headtarget head(runtime::Current(), nullptr);
  EXPECT_TRUE(
      head.ParseConfig(Json(R"({"version": 1, "parts3d": {"particleList": []}})").asTable(), parameters));
  EXPECT_EQ(built, 0);
  // The key's presence decides, not its content: an empty modelList already asks for a manager,
  // and the count goes from 0 to 1.
  EXPECT_TRUE(
      head.ParseConfig(Json(R"({"version": 1, "parts3d": {"modelList": []}})").asTable(), parameters));
  EXPECT_EQ(built, 1);
}

// The version in the folder's own description picks the element class: m2 becomes a modelnode3Old
// and m4 a modelnode3New, although both come from the same version 1 package.
TEST_F(ModelManagerTest, NumericPackagesChooseTheElementByFolderVersionAndLoopInOutput) {
  threesticker manager(runtime::Current());
  ASSERT_TRUE(manager.ParseConfig(
      Json(R"({"version": 1, "parts3d": {"modelList": [{"fileName": "m2"}, {"fileName": "m4"}]}})"),
      parameters));
  ASSERT_EQ(manager.assets.size(), 2u);
  EXPECT_TRUE(std::dynamic_pointer_cast<modelnode3Old>(manager.assets[0]));
  EXPECT_TRUE(std::dynamic_pointer_cast<modelnode3New>(manager.assets[1]));
  render::TransNode root;
  manager.SetRootNode(root);
  for (const auto& model : manager.assets) {
    EXPECT_TRUE(InLayer(render::RenderLayer::Output, *model));
    EXPECT_FALSE(model->isShow);
  }
  manager.SetShow(true);
  for (int frame = 0; frame < 20; ++frame) manager.Update(0.5, HeadState{});  // ten seconds: five passes
  // An animation that stopped after its first pass would no longer report AS_PLAYING after 20
  // steps of 0.5 s, so this status shows that it starts over without a trigger.
  for (const auto& model : manager.assets) {
    EXPECT_TRUE(model->isShow);
    EXPECT_EQ(model->UpdateAnimation(0.1), tamrixcore::AS_PLAYING);
  }
}

// Layer orders follow the rank of the zPosition values, not the values themselves: 1 gives order 1
// and 3 gives order 2. Equal values share an order and one group head, so a, b and c yield two
// heads, and d, without a zPosition, adds none.
TEST_F(ModelManagerTest, EachDistinctZGetsOneGroupHeadDrawnInItsModelsPass) {
  parameters.metascene = SceneOf({"a", "b", "c", "d"});
  const value::Value config = Json(R"({"version": "3.0", "parts3d": {"modelList": [
      {"fileName": "m2", "name": "a", "zPosition": 1}, {"fileName": "m4", "name": "b", "zPosition": 1},
      {"fileName": "m4", "name": "c", "zPosition": 3}, {"fileName": "m4", "name": "d"}]}})");
  std::vector<std::unique_ptr<threesticker3>> people;
  for (int person = 0; person < 2; ++person) {
    people.push_back(std::make_unique<threesticker3>(runtime::Current()));
    ASSERT_TRUE(people.back()->ParseConfig(config, parameters));
    ASSERT_EQ(people.back()->heads.size(), 2u);
  }
  ASSERT_TRUE(queue().CommitSubLayerObjects("Sticker"));
  // The count is 2 and not 4: both managers use the same zPosition values, so their groups share
  // orders 1 and 2 instead of adding new ones.
  EXPECT_EQ(queue().GetLayer(render::RenderLayer::Sticker).blitterCount, 2);
  for (const auto& manager : people) {
    const auto& models = manager->assets;
    EXPECT_TRUE(std::dynamic_pointer_cast<modelnode3New>(models[0]));  // whatever the folder's version
    EXPECT_EQ(models[0]->layerOrder, 1);
    EXPECT_EQ(models[1]->layerOrder, 1);
    EXPECT_EQ(manager->heads[0]->layerOrder, 1);
    EXPECT_EQ(models[2]->layerOrder, 2);
    EXPECT_EQ(manager->heads[1]->layerOrder, 2);
    EXPECT_TRUE(InLayer(render::RenderLayer::Output, *models[3]));  // no zPosition: Output
    EXPECT_FALSE(models[3]->layerOrder);
  }
}

// When two entries share a name, getAsset answers with the agent of the first one. A name that no
// entry has gives null.
TEST_F(ModelManagerTest, AgentsAreFoundByTheirEntrysName) {
  parameters.metascene = SceneOf({"crown"});
  threesticker3 manager(runtime::Current());
  ASSERT_TRUE(manager.ParseConfig(Json(R"({"version": "3.0", "parts3d": {"modelList": [
      {"fileName": "m4", "name": "crown"}, {"fileName": "m2", "name": "crown"}]}})"),
                                  parameters));
  EXPECT_EQ(manager.getAsset("crown"), manager.agents[0].get());
  EXPECT_EQ(manager.getAsset("hat"), nullptr);
  EXPECT_EQ(manager.agents[0]->GetStateName(), "invisible");
  const auto model = std::dynamic_pointer_cast<modelnode3New>(manager.assets[0]);
  EXPECT_EQ(model->animStatus, tamrixcore::AS_STOP);  // not started: the agent starts it
}

// The agent stands between the manager and its model: SetShow alone leaves the model hidden, while
// Trigger followed by Update shows and starts it. Once the requested pass is over, the agent
// returns to invisible and the model hides.
TEST_F(ModelManagerTest, ATriggeredModelPlaysItsPassesShownAndHidesWhenDone) {
  parameters.metascene = SceneOf({"crown"});
  threesticker3 manager(runtime::Current());
  ASSERT_TRUE(manager.ParseConfig(
      Json(R"({"version": "3.0", "parts3d": {"modelList": [{"fileName": "m4", "name": "crown"}]}})"),
      parameters));
  const auto model = std::dynamic_pointer_cast<modelnode3New>(manager.assets[0]);
  manager.SetShow(true);
  EXPECT_FALSE(model->isShow);  // the agent is invisible: the show does not reach the model
  auto args = std::make_shared<TriggerArgs>();
  args->loop = 1;
  ASSERT_TRUE(model->isSkined);
  manager.getAsset("crown")->Trigger("playing", args);
  manager.Update(0.1, HeadState{});
  EXPECT_TRUE(model->isShow);
  EXPECT_EQ(model->animStatus, tamrixcore::AS_PLAYING);
  // The bound of 30 frames (3 s) leaves room for the 2 s pass, about 20 updates. If the model
  // never hid, the loop would still end and the check after it would fail instead of the test
  // hanging.
  for (int frame = 0; frame < 30 && model->isShow; ++frame)
    manager.Update(0.1, HeadState{});  // one pass: 2 s
  EXPECT_FALSE(model->isShow);
  EXPECT_EQ(manager.getAsset("crown")->GetStateName(), "invisible");
}

// parameters.metascene is left unset here, unlike in the other "3.0" tests. The scene reader
// refuses that with the first message, and the failure travels up until the head target's
// ParseConfig returns false as well.
TEST_F(ModelManagerTest, AVersionThreePackageWithoutSceneDescriptionFailsToLoad) {
  headtarget head(runtime::Current(), nullptr);
  EXPECT_FALSE(head.ParseConfig(
      Json(R"({"version": "3.0", "parts3d": {"modelList": [{"fileName": "m4", "name": "a"}]}})").asTable(),
      parameters));
  EXPECT_TRUE(log.Contains("metascene:ParseConfig3PARSE ERROR"));
  EXPECT_TRUE(log.Contains("Parsing 3dModel Failed!"));
}

// A bad entry makes the whole parse return false but does not end it: the entries after it are
// still read. The bad entry itself leaves no asset behind.
TEST_F(ModelManagerTest, UnreadableOrEscapingModelFoldersFailTheParse) {
  for (const char* fileName : {"missing", "../m2"}) {
    SCOPED_TRACE(fileName);
    threesticker manager(runtime::Current());
    EXPECT_FALSE(manager.ParseConfig(Json(std::string(R"({"parts3d": {"modelList": [{"fileName": ")") +
                                          fileName + R"("}, {"fileName": "m2"}]}})"),
                                     parameters));
    EXPECT_EQ(manager.assets.size(), 1u);  // the later model is still made
  }
}

// The folder itself is found here, but its description names a mesh that climbs out of the
// package, so the paths inside a model's description have to be checked as well as fileName.
TEST_F(ModelManagerTest, AModelFolderNamingFilesOutsideThePackageFailsToLoad) {
  for (const char* mesh : {"../../../outside", "../../../../../../../../../etc/hostname"}) {
    SCOPED_TRACE(mesh);
    Folder("escape", R"({"version": 3, "meshes": [)" + MeshRecord(mesh) + "]}");
    threesticker manager(runtime::Current());
    EXPECT_FALSE(
        manager.ParseConfig(Json(R"({"parts3d": {"modelList": [{"fileName": "escape"}]}})"), parameters));
    // Unlike an unreadable folder, a folder whose mesh is refused leaves its element in assets,
    // though without nodes.
    ASSERT_EQ(manager.assets.size(), 1u);
    EXPECT_TRUE(manager.assets[0]->nodes.empty());  // nothing made
  }
  EXPECT_TRUE(log.Contains("outside the package folder") || log.Contains("leads out of the package folder"));
}

TEST_F(ModelManagerTest, AfterTheReleaseNothingOfTheManagerRemains) {
  parameters.metascene = SceneOf({"a", "b"});
  headtarget head(runtime::Current(), nullptr);
  ASSERT_TRUE(head.ParseConfig(Json(R"({"version": "3.0", "parts3d": {"modelList": [
      {"fileName": "m2", "name": "a", "zPosition": 1}, {"fileName": "m4", "name": "b"}]}})")
                                   .asTable(),
                               parameters));
  // This shared pointer keeps the manager alive past ReleaseResource, so its emptied lists can
  // still be read at the end.
  const auto manager = std::dynamic_pointer_cast<threesticker3>(head.assets.at(0));
  ASSERT_NE(manager, nullptr);
  std::vector<tamrixcore::NodePtr> nodes;
  for (const auto& model : manager->assets) nodes.push_back(model->node);
  for (const auto& group : manager->heads) nodes.push_back(group->node);
  // Two models and one group head: a has a zPosition and gets a head, b has none.
  ASSERT_EQ(nodes.size(), 3u);
  // Checked before the release too, so that the later IsGone checks prove a change.
  for (const auto& node : nodes) EXPECT_FALSE(render::IsGone(node));
  head.ReleaseResource();
  for (const auto& node : nodes) EXPECT_TRUE(render::IsGone(node));
  EXPECT_TRUE(manager->assets.empty());
  EXPECT_TRUE(manager->heads.empty());
  EXPECT_FALSE(render::IsGone(head.head->node));  // the head target's own occluder head stays
}

}  // namespace
}  // namespace glimmora::sticker::model3d
