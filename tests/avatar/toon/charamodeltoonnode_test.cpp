// The toon model over character folders: which meshes become toon meshes, the skeleton and its
// animation, the version dispatch, the mesh-to-type table, failures, and the inherited operations.
#include <gtest/gtest.h>

#include <algorithm>

#include "avatar/toon/charamodeltoonnode.h"
#include "avatar/toon/meshnodetoon.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/material_entity.h"
#include "toon_fixture.h"
#include "value/error.h"

namespace glimmora::avatar::toon {
namespace {

class ToonModel : public ToonTest {
 protected:
  // The model is destroyed before the base fixture is torn down, so it releases its resources
  // while what the fixture set up still exists.
  void TearDown() override {
    model.Destroy();
    ToonTest::TearDown();
  }
  // The native children of the model's node that are meshes (not the skeleton node).
  std::size_t AttachedMeshes() const {
    // Meshes are told apart by the native name, so a change of that name would make this count 0
    // even though the meshes are there.
    const auto& children = model.node->GetChildrens();
    return static_cast<std::size_t>(std::count_if(children.begin(), children.end(), [](const auto& child) {
      return child->GetName() == "RenderNode";
    }));
  }
  // The member is built after the ToonTest base and before SetUp runs, so a runtime has to be
  // current by then.
  charaModelToonNode model{runtime::Current()};
};

// Mesh names are matched against the table as exact strings, without normalising the path. Of the
// four entries two match, and each gets the material text of the type the table gives it.
TEST_F(ToonModel, MeshesNamedInTheTableBecomeToonMeshesOfTheirType) {
  const std::string root = Character(
      "chara", {"./data/hair_front.mesh", "./data/skin.mesh", "data/skin.mesh", "./data/other.mesh"}, 2,
      kSkeletonWithAnimation);
  ASSERT_TRUE(model.CreateResource(root));
  EXPECT_EQ(model.version, 2);
  EXPECT_FALSE(model.isSkined);
  ASSERT_EQ(model.nodes.size(), 2u) << "\"data/skin.mesh\" is not \"./data/skin.mesh\"";
  struct Case {
    const char* name;
    const char* define;
  } cases[] = {{"./data/hair_front.mesh", "SimpleDirectionHairDs"},
               {"./data/skin.mesh", "SimpleDirectionHada"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto mesh = std::dynamic_pointer_cast<MeshNodeToon>(model.GetMeshNode(c.name));
    ASSERT_TRUE(mesh);
    // The material comes from generated text and not from a file, so the define of the chosen type
    // can be looked up in that text below.
    EXPECT_EQ(mesh->matSrcType, toondefined::matsrcType::String);
    ASSERT_TRUE(mesh->render->GetMaterial(1));
    EXPECT_NE(mesh->render->GetMaterial(1)->GetText().find(std::string("#MATERIAL_DEFINE ") + c.define),
              std::string::npos);
    EXPECT_FALSE(mesh->render->GetParameter(Slot("Main_Color")).isAbsent()) << "the values after creation";
    EXPECT_FALSE(mesh->GetBindBox().empty);
  }
  EXPECT_EQ(AttachedMeshes(), 2u);
  ASSERT_TRUE(model.GetSkinNode());
  const tamrixcore::BoundingBox box = model.GetBindBox();
  ASSERT_FALSE(box.empty);
  EXPECT_EQ(box.min, maths::vector3(-0.5f, -1, -0.5f));
  EXPECT_EQ(box.max, maths::vector3(0.5f, 1, 0.5f));
}

TEST_F(ToonModel, AFolderWithoutNamedMeshesHoldsItsSkeletonAlone) {
  const std::string root = Character("none", {"./data/a.mesh", "b.mesh"}, 2, kSkeletonWithAnimation);
  ASSERT_TRUE(model.CreateResource(root));
  EXPECT_TRUE(model.nodes.empty());
  EXPECT_EQ(AttachedMeshes(), 0u);
  ASSERT_TRUE(model.skeletonNode);
  // The one child is the skeleton's node. Without meshes nothing adds to the bounding box, so it
  // stays empty.
  EXPECT_EQ(model.node->GetChildrens().size(), 1u);
  EXPECT_TRUE(model.GetBindBox().empty);
}

// Both entries get a native child, but the map holds one mesh per name. The later one replaces the
// earlier there, while the earlier stays attached and can no longer be reached by name.
TEST_F(ToonModel, TwoEntriesOfOneNameAreBothMadeAndTheLaterIsFound) {
  const std::string root = Character("twice", {"./data/leg.mesh", "./data/leg.mesh"});
  ASSERT_TRUE(model.CreateResource(root));
  EXPECT_EQ(AttachedMeshes(), 2u);
  ASSERT_EQ(model.nodes.size(), 1u);
  // Children are kept in the order they were attached, so the last one belongs to the second
  // entry.
  EXPECT_EQ(model.GetMeshNode("./data/leg.mesh")->node, model.node->GetChildrens().back());
}

TEST_F(ToonModel, OtherVersionsLoadThroughTheBaseLoadersWithTheFolderOwnMaterials) {
  // The folder lists a mesh that the default table knows, so the ordinary mesh found below shows
  // that the table plays no part for these versions.
  for (int version : {1, 3}) {
    SCOPED_TRACE(version);
    charaModelToonNode other(runtime::Current());
    const std::string root = Character("v" + std::to_string(version), {"./data/hair_front.mesh"}, version);
    ASSERT_TRUE(other.CreateResource(root));
    ASSERT_EQ(other.nodes.size(), 1u);
    const auto& mesh = other.nodes.begin()->second;
    EXPECT_FALSE(std::dynamic_pointer_cast<MeshNodeToon>(mesh)) << "an ordinary mesh";
    ASSERT_TRUE(mesh->render->GetMaterial(1));
    EXPECT_FALSE(mesh->render->GetMaterial(1)->GetPath().empty()) << "a material file of the model node";
    other.Destroy();
  }
  // Called directly, the toon loader takes version 2 alone.
  EXPECT_FALSE(model.CreateResource2(Character("direct", {"./data/leg.mesh"}, 3), std::nullopt,
                                     tamrixcore::MU_STATIC, std::nullopt));
  EXPECT_TRUE(model.nodes.empty());
}

// An empty table and no table mean different things: the first makes no mesh at all, the second
// brings the default back. Tables are not merged, so the own table with custom.mesh loses the
// default's leg mesh.
TEST_F(ToonModel, TheTableReplacesTheDefaultWholeUntilItIsCleared) {
  const std::string root = Character("table", {"./data/leg.mesh", "custom.mesh"});
  struct Case {
    const char* name;
    std::optional<toondefined::MatUse> table;
    std::vector<std::string> made;
  } cases[] = {
      {"empty", toondefined::MatUse{}, {}},
      {"own", toondefined::MatUse{{"custom.mesh", "face"}}, {"custom.mesh"}},
      {"default again", std::nullopt, {"./data/leg.mesh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    charaModelToonNode loaded(runtime::Current());
    // This table is set first so that each case has to replace something. An entry left over from
    // it would make the leg mesh appear in the first two cases.
    loaded.SetMatUse(toondefined::MatUse{{"./data/leg.mesh", "hair"}});
    loaded.SetMatUse(c.table);
    ASSERT_TRUE(loaded.CreateResource(root));
    std::vector<std::string> made;
    for (const auto& [name, mesh] : loaded.nodes) made.push_back(name);
    EXPECT_EQ(made, c.made);
    loaded.Destroy();
  }
}

// The second of three meshes fails. The first is complete, and the third still gets its node, box
// and map entry but no material or mesh data, so a caller that gets false may hold a partly filled
// model.
TEST_F(ToonModel, AFailedMeshMakesTheLoadFalseAndTheLaterMeshesWithoutResources) {
  const std::string root = Character("broken", {"./data/leg.mesh", "./data/skin.mesh", "./data/tail.mesh"}, 2,
                                     "", {"./data/skin.mesh"});
  EXPECT_FALSE(model.CreateResource(root));
  ASSERT_EQ(model.nodes.size(), 3u);
  EXPECT_TRUE(model.GetMeshNode("./data/leg.mesh")->render->isReady());
  const auto later = model.GetMeshNode("./data/tail.mesh");
  EXPECT_TRUE(later->render->MaterialEntities().empty()) << "neither material nor mesh";
  EXPECT_FALSE(later->render->isReady());
  EXPECT_FALSE(later->GetBindBox().empty) << "but its box and place";
  EXPECT_EQ(AttachedMeshes(), 3u);
}

TEST_F(ToonModel, TableFaultsStopOrFailTheLoad) {
  {
    SCOPED_TRACE("a name that is no toon type");
    const std::string root = Character("unknown", {"./data/leg.mesh", "custom.mesh", "./data/tail.mesh"});
    // The leg mesh comes before the unknown type in the folder and the tail after it, which shows
    // where the load stopped.
    model.SetMatUse(toondefined::MatUse{
        {"./data/leg.mesh", "body"}, {"custom.mesh", "velvet"}, {"./data/tail.mesh", "hair"}});
    try {
      model.CreateResource(root);
      ADD_FAILURE() << "no error";
    } catch (const value::Error& error) {
      // The error has to name the offending type, so that a wrong table entry can be found from
      // the message.
      EXPECT_NE(std::string(error.what()).find("velvet"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(model.GetMeshNode("./data/leg.mesh"));
    EXPECT_FALSE(model.GetMeshNode("./data/tail.mesh"));
    EXPECT_EQ(AttachedMeshes(), 1u) << "the mesh made before stays";
  }
  {
    SCOPED_TRACE("a shader type");
    charaModelToonNode other(runtime::Current());
    // This name is known, unlike velvet above, but yields no material text. Such an entry fails
    // with a logged error and a false result instead of an exception, and the mesh node stays
    // without materials.
    other.SetMatUse(toondefined::MatUse{{"./data/leg.mesh", "chara_hada"}});
    corelib::LogCapture log;
    EXPECT_FALSE(other.CreateResource(Character("shadertype", {"./data/leg.mesh"})));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "gives no material text"));
    EXPECT_TRUE(other.GetMeshNode("./data/leg.mesh")->render->MaterialEntities().empty());
    other.Destroy();
  }
  {
    SCOPED_TRACE("no config.json");
    charaModelToonNode other(runtime::Current());
    corelib::LogCapture log;
    // A missing config is reported by false and a log line, and nothing has been attached to the
    // model by then.
    EXPECT_FALSE(other.CreateResource(folder / "nowhere"));
    EXPECT_TRUE(log.Contains("json file:" + (folder / "nowhere") + "/config.json not exist"));
    EXPECT_TRUE(other.node->GetChildrens().empty());
    other.Destroy();
  }
}

TEST_F(ToonModel, OnlyTheSkeletonAnimationPlays) {
  struct Case {
    const char* name;
    std::string skeleton;
    tamrixcore::AnimationState state;
  } cases[] = {{"skeleton and animation", kSkeletonWithAnimation, tamrixcore::AS_PLAYING},
               {"skeleton alone", R"({"name": "box.skeleton"})", tamrixcore::AS_STOP},
               {"no skeleton", "", tamrixcore::AS_STOP}};
  // The counter gives each case a folder of its own, so no case loads another's skeleton.
  int folders = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    charaModelToonNode loaded(runtime::Current());
    ASSERT_TRUE(loaded.CreateResource(
        Character("anim" + std::to_string(++folders), {"./data/leg.mesh"}, 2, c.skeleton)));
    // Frames are counted for skinned models, so the count is 0 even in the case where the skeleton
    // has an animation.
    EXPECT_EQ(loaded.GetFrameCount(), 0) << "not skinned";
    loaded.Stop();
    loaded.SetLoop(false);
    loaded.Play();
    // One step of a thirtieth of a second is enough to tell the cases apart. The state comes from
    // the skeleton's animation, so without one the model reports stopped even right after Play.
    EXPECT_EQ(loaded.UpdateAnimation(1.0 / 30), c.state);
    if (c.state == tamrixcore::AS_PLAYING) {
      EXPECT_GT(loaded.skeletonNode->animation->GetCurrentFrameID(), 0)
          << "the skeleton's animation advanced";
    }
    loaded.Destroy();
  }
}

// The three meshes have separate materials, so the value is read back from each of them and not
// from the model.
TEST_F(ToonModel, SetParameterReachesEveryMesh) {
  ASSERT_TRUE(
      model.CreateResource(Character("param", {"./data/leg.mesh", "./data/skin.mesh", "./data/tail.mesh"})));
  model.SetParameter(Slot("Main_Color"), value::Value(maths::vector4(1, 0, 0, 1)));
  for (const auto& [name, mesh] : model.nodes) {
    SCOPED_TRACE(name);
    const value::Value got = mesh->render->GetParameter(Slot("Main_Color"));
    // A parameter of another kind gives nothing here, and the assertion stops the test before the
    // pointer is used.
    ASSERT_TRUE(got.as<maths::vector4>());
    EXPECT_EQ(*got.as<maths::vector4>(), maths::vector4(1, 0, 0, 1));
  }
}

}  // namespace
}  // namespace glimmora::avatar::toon
