// 3D models through the sticker entry's package load: the entry reads the scene description that
// `metaScenePath` names, each head target builds its own model manager, and a version "3.0" package
// whose models lack a scene description fails to load.
#include <gtest/gtest.h>

#include <filesystem>

#include "sticker/entry/entry_fixture.h"
#include "sticker/model3d/threesticker3.h"
#include "testing/model_assets.h"

namespace glimmora::sticker::model3d {
namespace {

class EntryModelsTest : public testing::EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    runtime::Current().Get<ElementManagers>().Set(ElementKind::Models, nullptr);  // the real managers
    std::filesystem::create_directories(folder / "hat/data");
    ASSERT_TRUE(::glimmora::testing::WriteModelFiles(folder / "hat/data"));
    folder.Write("hat/config.json", R"({"version": 3, "meshes": [{"name": "./data/box.mesh", "material":
        {"pbrmetallicroughness": {"basecolortexture": {"path": "data/white.png"}}},
        "boundingbox": {"min": [-0.5, -1, -0.5], "max": [0.5, 1, 0.5]}}]})");
  }
};

TEST_F(EntryModelsTest, EveryHeadTargetLoadsItsOwnModelsWithTheSceneTextures) {
  folder.Write("_metascene/gold.png", "png");
  folder.Write("scene/config.metascene", R"({"gameobject": [{"name": "root"}, {"name": "hat", "meshrenderer":
      {"mesh": "box.msh", "submesh": "box", "materialdef": {"diffusemap": "gold.png"}}}]})");
  ASSERT_TRUE(Load(R"({"version": "3.0", "parts3d": {"metaScenePath": "scene",
      "modelList": [{"fileName": "hat", "name": "hat", "zPosition": 2}]}})"));
  std::vector<const render::ModelNode*> models;
  for (std::size_t i = 1; i <= 3; ++i) {
    headtarget& head = entry.HeadTarget(i);
    ASSERT_EQ(head.assets.size(), 1u);
    const auto manager = std::dynamic_pointer_cast<threesticker3>(head.assets[0]);
    ASSERT_TRUE(manager);
    ASSERT_EQ(manager->assets.size(), 1u);
    EXPECT_EQ(manager->heads.size(), 1u);
    EXPECT_EQ(manager->assets[0]->submeshTexTable->at("box"), folder / "_metascene/gold.png");
    EXPECT_NE(head.getAsset("hat"), nullptr);
    models.push_back(manager->assets[0].get());
  }
  EXPECT_NE(models[0], models[1]);  // a copy per person
  EXPECT_NE(models[1], models[2]);
}

TEST_F(EntryModelsTest, AVersionThreePackageWithoutSceneDescriptionFailsToLoad) {
  EXPECT_FALSE(Load(R"({"version": "3.0", "parts3d": {"modelList": [{"fileName": "hat", "name": "hat"}]}})"));
  EXPECT_TRUE(log.Contains("metascene:ParseConfig3PARSE ERROR"));
  EXPECT_TRUE(log.Contains("Parsing 3dModel Failed!"));
}

}  // namespace
}  // namespace glimmora::sticker::model3d
