// The 3D model elements: how each reads a model folder (layouts, skipped sub-meshes, texture
// precedence, materials and slot order), their playback with loop counting, and the render-order
// boxes of the elements and of the group occluder head.
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"
#include "sticker/model3d/defined.h"
#include "sticker/model3d/model_plan.h"
#include "sticker/model3d/modelnode3_new.h"
#include "sticker/model3d/modelnode3_old.h"
#include "sticker/model3d/modelnode_head.h"

namespace glimmora::sticker::model3d {
namespace {
using tamrixcore::TW_MIRRORED_REPEAT;
using tamrixcore::TW_REPEAT;

// An absent plan gives an empty list, the same answer as a plan with no meshes, so callers can
// compare against the expected names without testing the optional first.
std::vector<std::string> SubMeshes(const std::optional<ModelPlan>& plan) {
  std::vector<std::string> out;
  if (plan)
    for (const MeshPlan& mesh : plan->meshes) out.push_back(mesh.subMesh);
  return out;
}

// A material with a base colour map and no normal, reflection or metallic-roughness map. Its path
// is relative to the model folder, so a plan gives it as "<folder>/data/white.png".
const std::string kColoured = R"({"pbrmetallicroughness": {"basecolortexture": {"path": "data/white.png"}}})";

TEST_F(ModelFolderTest, VersionFourLoadsAsVersionThreeAndIsRecordedSo) {
  for (int version : {3, 4}) {
    SCOPED_TRACE(version);
    modelnode3New model(runtime::Current());
    ASSERT_TRUE(model.CreateResource(Folder("v" + std::to_string(version), SkinnedVersion3(version))));
    // Both passes expect 3: a folder that says 4 is recorded as 3, so code that branches on the
    // version has no fourth case to handle.
    EXPECT_EQ(model.version, 3);
    ASSERT_TRUE(model.skeletonNode);
    EXPECT_TRUE(model.isSkined);
    EXPECT_EQ(model.skincoms.size(), 1u);
    EXPECT_TRUE(model.IsRenderProperty(64));  // skinned meshes of the third layout
    EXPECT_DOUBLE_EQ(model.FrameCount(), 60.0);
  }
}

TEST_F(ModelFolderTest, AVersionTwoSkeletonWithoutAnimationNameGivesAStillModel) {
  modelnode3New model(runtime::Current());
  // The mesh record still carries its bone count, yet without a playable animation the element
  // loads with no skeleton node and no skinning entry, and CreateResource still succeeds.
  ASSERT_TRUE(model.CreateResource(Folder("still", SkinnedVersion2(""))));
  EXPECT_EQ(model.version, 2);
  EXPECT_FALSE(model.skeletonNode);
  EXPECT_TRUE(model.skincoms.empty());
  EXPECT_FALSE(model.isSkined);
  TriggerArgs args;
  model.Start(args);
  // Stop and done are different states here. A model with nothing to play falls back to stop, so
  // Finished stays false even though Start was called.
  EXPECT_EQ(model.UpdateAnimation(0.1), tamrixcore::AS_STOP);  // nothing plays: back to stop
  EXPECT_FALSE(model.Finished());
}

TEST_F(ModelFolderTest, TheFirstTwoLayoutsTakeOnlySubMeshesTheTextureMapLists) {
  // The file has to exist on disk: a scene colour map that is not there gives way to the model's
  // own, and the version 3 case below expects this path to win.
  root.Write("scene.png", "png");
  const std::string meshes =
      MeshRecord("box", "", kColoured) + ", " + MeshRecord("box_skinned", "", kColoured);
  const SubMeshTextures listsBox{{"box", root / "scene.png"}};
  struct Case {
    const char* name;
    ModelFlavour flavour;
    int version;
    std::optional<SubMeshTextures> map;
    std::vector<std::string> taken;
  };
  // A given map filters by sub-mesh name in layouts 1 and 2, while layout 3 takes each mesh and
  // uses the map for textures alone. For the older element no map means no filter, but a map that
  // names only "hat" leaves nothing.
  for (const Case& c : {
           Case{"newer, version 1", ModelFlavour::Newer, 1, listsBox, {"box"}},
           Case{"newer, version 2", ModelFlavour::Newer, 2, listsBox, {"box"}},
           Case{"newer, version 3", ModelFlavour::Newer, 3, listsBox, {"box", "box_skinned"}},
           Case{"older, version 1, no map", ModelFlavour::Older, 1, std::nullopt, {"box", "box_skinned"}},
           Case{"older, version 1, a map of others",
                ModelFlavour::Older,
                1,
                SubMeshTextures{{"hat", "x"}},
                {}},
           Case{"older, version 2", ModelFlavour::Older, 2, listsBox, {"box"}},
       }) {
    SCOPED_TRACE(c.name);
    // The case name doubles as the folder name, so it must stay unique or one case would overwrite
    // the config.json of another.
    const std::string folder =
        Folder(c.name, R"({"version": )" + std::to_string(c.version) + R"(, "meshes": [)" + meshes + "]}");
    const auto plan = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder, c.flavour, c.map,
                                std::nullopt, std::nullopt);
    EXPECT_EQ(SubMeshes(plan), c.taken);
    if (c.version == 3) {  // the scene's existing map first, the folder's own for the unlisted mesh
      // Plans keep the order of the config's mesh list, so index 0 is "box", which the map lists,
      // and index 1 is "box_skinned", which it does not.
      EXPECT_EQ(plan->meshes[0].textures.front().path, root / "scene.png");
      EXPECT_EQ(plan->meshes[1].textures.front().path, folder + "/data/white.png");
    }
  }
}

TEST_F(ModelFolderTest, AMissingSceneColourMapFallsBackToTheModelsOwn) {
  const std::string folder =
      Folder("own", R"({"version": 3, "meshes": [)" + MeshRecord("box", "", kColoured) + "]}");
  // "gone.png" is never written under the root, so the listed entry names the sub-mesh but
  // supplies no usable image.
  const auto plan = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder, ModelFlavour::Newer,
                              SubMeshTextures{{"box", root / "gone.png"}}, std::nullopt, std::nullopt);
  ASSERT_EQ(plan->meshes.size(), 1u);
  // The whole vector is compared: the fallback replaces the missing path instead of being added
  // after it, and a material with a base colour alone fills no other slot.
  EXPECT_EQ(plan->meshes[0].textures,
            (std::vector<TextureUse>{{"TEXTURE_DIFFUSE", folder + "/data/white.png"}}));
}

TEST_F(ModelFolderTest, ReflectionBeatsPhysicallyBasedButThePhysicallyBasedMapsAreStillGiven) {
  const std::string material = R"({"normaltexture": {"path": "n.png"}, "reflectiontexture": {"path": "r.png"},
      "pbrmetallicroughness": {"basecolortexture": {"path": "c.png"}, "metallicroughnesstexture": {"path": "m.png"}}})";
  const std::string folder =
      Folder("shiny", R"({"version": 3, "meshes": [)" + MeshRecord("box", "", material) + "]}");
  const auto own = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder, ModelFlavour::Newer,
                             std::nullopt, std::nullopt, std::nullopt);
  const std::string f = folder + "/";
  ASSERT_EQ(own->meshes.size(), 1u);
  EXPECT_EQ(own->meshes[0].material, defiend::model_reflection_path);
  // The order counts, since vectors compare element by element. Two maps serve two slots each:
  // c.png as diffuse and as TEXTURE_ALDEBO, n.png as bump and as normal. Only the reflection map
  // is mirrored.
  EXPECT_EQ(own->meshes[0].textures,
            (std::vector<TextureUse>{{"TEXTURE_DIFFUSE", f + "c.png"},
                                     {"TEXTURE_BUMP", f + "n.png"},
                                     {"TEXTURE_REFLECTION", f + "r.png", TW_MIRRORED_REPEAT},
                                     {"TEXTURE_AMR", f + "m.png"},
                                     {"TEXTURE_NORMAL", f + "n.png"},
                                     {"TEXTURE_ALDEBO", f + "c.png"}}));
  EXPECT_EQ(own->meshes[0].reflectionFactor, 1.0);  // the model's own reflection map

  // A scene record replaces the material's map and brings its factor; with the extra lighting the
  // second layout hands the physically based maps over before the extra maps.
  const SubMeshReflections scene{{"box", {"s.png", 0.3, SpecShader{"b.png", "e.png"}}}};
  const std::string folder2 =
      Folder("shiny2", R"({"version": 2, "meshes": [)" + MeshRecord("box", "", material) + "]}");
  // In layout 2 the newer element drops sub-meshes a given map does not list, so the map has to
  // name "box". Its path leads to no file, which is why the diffuse slot below still holds the
  // folder's c.png.
  const auto lit = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder2, ModelFlavour::Newer,
                             SubMeshTextures{{"box", "gone.png"}}, scene, std::nullopt);
  const std::string g = folder2 + "/";
  ASSERT_EQ(lit->meshes.size(), 1u);
  EXPECT_EQ(lit->meshes[0].material, defiend::diff_specular_bump_env_opaque_lighting);
  EXPECT_EQ(lit->meshes[0].reflectionFactor, 0.3);
  // Scene paths such as s.png are used as given, while the material's own get the folder prefix.
  // TEXTURE_NORMAL appears twice, first with the model's n.png and then with the scene's b.png,
  // and this order is part of what is checked.
  EXPECT_EQ(lit->meshes[0].textures,
            (std::vector<TextureUse>{{"TEXTURE_DIFFUSE", g + "c.png"},
                                     {"TEXTURE_BUMP", g + "n.png"},
                                     {"TEXTURE_REFLECTION", "s.png", TW_MIRRORED_REPEAT},
                                     {"TEXTURE_AMR", g + "m.png"},
                                     {"TEXTURE_NORMAL", g + "n.png"},
                                     {"TEXTURE_ALDEBO", g + "c.png"},
                                     {"TEXTURE_NORMAL", "b.png", TW_MIRRORED_REPEAT},
                                     {"TEXTURE_EMSSION", "e.png", TW_MIRRORED_REPEAT}}));
}

TEST_F(ModelFolderTest, TheOlderElementTakesSceneReflectionsOnlyOverItsOwnAndTransparencyByAlphaMode) {
  const std::string meshes =
      MeshRecord("box", R"("maxbonecnt": 40)", R"({"alphamode": 0, "pbrmetallicroughness": {}})");
  const std::string folder = Folder("old", R"({"version": 2, "skeleton": {"name": "data/box.skeleton",
      "animation": {"name": "data/bend.animation", "framecount": 60, "hasscale": false}}, "meshes": [)" +
                                               meshes + "]}");
  const SubMeshReflections scene{{"box", {"s.png", 0.3, std::nullopt}}};
  const auto older = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder, ModelFlavour::Older,
                               std::nullopt, scene, std::nullopt);
  // With no texture map at all, the newer element also takes the mesh of a version 2 folder; the
  // name filter applies only when a map is passed.
  const auto newer = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder, ModelFlavour::Newer,
                               std::nullopt, scene, std::nullopt);
  ASSERT_EQ(older->meshes.size(), 1u);
  ASSERT_EQ(newer->meshes.size(), 1u);
  // The 40 matches the maxbonecnt of the mesh record. With alphamode 0 the older element picks the
  // name without "_t", while the newer one picks "_t" for the same folder below.
  EXPECT_EQ(older->meshes[0].material, "docs:glimmora/commaterial/nl_skeleton40bdual.material");
  EXPECT_FALSE(older->meshes[0].reflectionFactor);  // its material names no reflection texture
  EXPECT_EQ(newer->meshes[0].material, defiend::model_reflection_path);  // the scene's record counts
  const auto newerPlain = PlanModel(runtime::Current().Get<corelib::IFileSystem>(), folder,
                                    ModelFlavour::Newer, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(newerPlain->meshes[0].material, "docs:glimmora/commaterial/nl_skeleton40bdual_t.material");
}

TEST_F(ModelFolderTest, StartWithTwoLoopsRewindsOnceAndThenFinishes) {
  modelnode3New model(runtime::Current());
  ASSERT_TRUE(model.CreateResource(Folder("bend", SkinnedVersion2())));
  ASSERT_TRUE(model.isSkined);
  TriggerArgs args;
  args.loop = 2;
  model.Start(args);
  EXPECT_EQ(model.animLoop, 2);
  double played = 0;
  bool rewound = false;
  // The limit of 10 seconds ends the loop if the model never finishes, so a broken loop count
  // fails the test instead of hanging it.
  while (!model.Finished() && played < 10) {
    model.Update(0.25, HeadState{});
    played += 0.25;
    // The rewind has to be noticed while playing, because finishing sets currLoop back to 0.
    rewound = rewound || model.currLoop == 1;
  }
  EXPECT_TRUE(rewound);
  EXPECT_TRUE(model.Finished());
  // Sixty frames at 30 a second make 2 seconds a pass, so two loops take 4 seconds, or 16 updates
  // of 0.25. The tolerance of 0.6 leaves room for two updates more or fewer.
  EXPECT_NEAR(played, 4.0, 0.6);  // two passes of two seconds
  EXPECT_EQ(model.animLoop, 0);
  EXPECT_EQ(model.currLoop, 0);
  EXPECT_EQ(model.UpdateAnimation(0.25), tamrixcore::AS_DONE);  // stays done
}

TEST_F(ModelFolderTest, StartWhilePlayingChangesNeitherFrameNorLoops) {
  modelnode3New model(runtime::Current());
  ASSERT_TRUE(model.CreateResource(Folder("bend", SkinnedVersion2())));
  TriggerArgs args;
  args.loop = 3;
  model.Start(args);
  model.Update(2.5, HeadState{});  // ends the first pass: rewound
  model.Update(0.5, HeadState{});  // a quarter into the second
  const double loops = model.currLoop;
  ASSERT_EQ(loops, 1);
  // The auto makes a copy, so the later updates cannot change the pose being compared against.
  const auto pose = model.skeletonNode->GetJoint("tip")->GetLocalRotation();
  // An unbent joint has w = 1. Without this guard a Start that wrongly rewound to the first frame
  // could pass the comparison below.
  ASSERT_LT(pose.w, 0.999f);  // bent part of the way
  TriggerArgs again;
  again.loop = 1;
  model.Start(again);
  EXPECT_EQ(model.animLoop, 3);
  EXPECT_EQ(model.currLoop, loops);
  // A step of zero seconds applies the pose again without moving time forward, so any difference
  // would come from the second Start.
  model.Update(0, HeadState{});
  const auto after = model.skeletonNode->GetJoint("tip")->GetLocalRotation();
  EXPECT_NEAR(after.w, pose.w, 1e-6);
  EXPECT_NEAR(after.z, pose.z, 1e-6);

  model.Hide(again);  // hides, stops and clears the counters
  EXPECT_EQ(model.animStatus, tamrixcore::AS_STOP);
  EXPECT_EQ(model.animLoop, 0);
  EXPECT_FALSE(model.isShow);
}

TEST_F(ModelFolderTest, RenderOrdersAndTheirBoxes) {
  modelnodehead head;
  EXPECT_EQ(head.GetRenderOrder(), -2000.0);
  head.CreateResource("docs:/model/head", "comm:documents/material/depthonly.material");
  // Stops the test before the begin() below could be dereferenced on an empty map.
  ASSERT_FALSE(head.nodes.empty());
  head.SetRenderOrder(3, -0.2);
  EXPECT_EQ(head.GetRenderOrder(), -1997.0);
  // The order is -2000 + 3 = -1997, and the second argument shifts the box only: its top is -1997
  // - 0.2 = -1997.2 and its bottom one unit lower, -1998.2. The head and its mesh node must report
  // the same box.
  for (const auto& box : {head.GetBindBox(), head.nodes.begin()->second->GetBindBox()}) {
    EXPECT_NEAR(box.min.x, -1, 1e-4);
    EXPECT_NEAR(box.min.y, -1, 1e-4);
    EXPECT_NEAR(box.min.z, -1998.2, 1e-3);
    EXPECT_NEAR(box.max.x, 1, 1e-4);
    EXPECT_NEAR(box.max.z, -1997.2, 1e-3);
  }
  EXPECT_FALSE(head.IsRenderProperty(tamrixcore::RP_CULL));

  modelnode3Old model(runtime::Current());
  EXPECT_EQ(model.GetRenderOrder(), -2000.0);
  ASSERT_TRUE(model.CreateResource(Folder("plain", R"({"meshes": [)" + MeshRecord("box") + "]}")));
  model.SetRenderOrder(1.5);
  EXPECT_EQ(model.GetRenderOrder(), -1998.5);
  // Without a second argument the box's top is the order itself, -2000 + 1.5 = -1998.5, and the
  // box is again one unit deep.
  EXPECT_NEAR(model.GetBindBox().max.z, -1998.5, 1e-3);
  EXPECT_NEAR(model.GetBindBox().min.z, -1999.5, 1e-3);
}

}  // namespace
}  // namespace glimmora::sticker::model3d
