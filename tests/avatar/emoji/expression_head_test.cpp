// The expression avatar: the module `emoji` and its head root over packages the tests write: what a
// block builds (parts, lights, sky box), where the parts are filed, the per-frame positioning and
// showing, the order of weight adjustment and part updates, failures, refused paths and release.
#include <gtest/gtest.h>

#include "avatar/emoji/parts/animation.h"
#include "avatar/emoji/parts/eye.h"
#include "avatar/emoji/parts/lowerteeth.h"
#include "avatar/emoji/parts/tongue.h"
#include "detection/pose/trans_posture.h"
#include "head_fixture.h"
#include "platform/face/tolmi/face_tracking.h"
#include "platform/gpu_engine/scene_lights.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"

namespace glimmora::avatar::emoji::testing {
namespace {

// Fetched from the current runtime on each call and not kept, because each test may run over
// another runtime.
tamrixcore::IMaterialSystem& Materials() {
  return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
}
// Finds a global uniform by name through its parameter slot. The result is null while no value is
// set, which the tests use to see whether a head has set or cleared it.
const value::Value* Global(const char* name) {
  return Materials().GetGlobalParameter(Materials().NewParameterSlot(tamrixcore::UNIFORM, name));
}

TEST_F(HeadTest, APackageWithoutTheBlockLoadsAndChangesNothing) {
  // A path that no package would set, so an accidental change by LoadConfig is noticed.
  Files().SetResourcePath("/somewhere/");
  const std::string config = folder.Write("config.json", R"({"sticker": {}})");
  // A missing block is a success: the package simply has no avatar. A false here would report a
  // valid package as broken.
  EXPECT_TRUE(Module().LoadConfig(config));
  EXPECT_EQ(Files().GetResourcePath(), "/somewhere/");
  EXPECT_FALSE(Module().emoji3d);
  EXPECT_FALSE(HoldsAvatar());
  // The module is updated whether or not it has a head, so both calls have to cope with a null
  // emoji3d.
  Module().Update(1.0 / 30.0);
  EXPECT_FALSE(Module().Positioning());
}

TEST_F(HeadTest, ABlockWithoutAFaceHoldsAnEmptyHead) {
  // The block names lights, six sky box pictures and an eye, but no face. The face is the
  // condition for building any of them, so even the complete keys have no effect.
  EXPECT_TRUE(Module().LoadConfig(Package(R"({"lightdirection": [0, 0, -1], "ambientcolor": [1, 1, 1],
      "skybox": ["a.png", "b.png", "c.png", "d.png", "e.png", "f.png"], "eyes": {"left": )" +
                                          PackageMesh() + "}}")));
  ASSERT_TRUE(Module().emoji3d);
  EXPECT_TRUE(HoldsAvatar());  // makeup hides its head targets all the same
  const orvelemoji& head = *Module().emoji3d;
  EXPECT_TRUE(head.models.empty());
  EXPECT_FALSE(head.direct || head.ambient || head.skybox);
  EXPECT_FALSE(Global("SKY_BOX"));
  // The resource path moves to the package folder, with a closing slash, even though nothing was
  // built from it.
  EXPECT_EQ(Files().GetResourcePath(), folder.path().string() + "/");
  Module().Update(1.0 / 30.0);
  // With no parts to place, an update leaves the head hidden.
  EXPECT_FALSE(head.show);
  Module().ReleaseResource();
  EXPECT_FALSE(HoldsAvatar());
}

// A directional light needs its direction; a colour alone makes none, and a direction without a
// colour gives white (1, 1, 1). The sky box needs all six faces: five are ignored and do not fail
// the load. The environment scale is set together with the sky box.
TEST_F(HeadTest, LightsAndTheSkyBoxComeOnlyFromCompleteKeys) {
  const std::string faces6 =
      R"(["white.png", "white.png", "white.png", "white.png", "white.png", "white.png"])";
  struct Case {
    const char* name;
    std::string keys;
    bool direct, ambient, sky;
    maths::vector3 colour;
  } cases[] = {
      {"colour without direction", R"("lightcolor": [1, 0, 0])", false, false, false, {}},
      {"direction", R"("lightdirection": [0, -1, -1])", true, false, false, {1, 1, 1}},
      {"direction and colour",
       R"("lightdirection": [0, -1, -1], "lightcolor": [0.5, 0.25, 1])",
       true,
       false,
       false,
       {0.5f, 0.25f, 1}},
      {"ambient", R"("ambientcolor": [0.2, 0.2, 0.2])", false, true, false, {}},
      {"five faces",
       R"("skybox": ["white.png", "white.png", "white.png", "white.png", "white.png"])",
       false,
       false,
       false,
       {}},
      {"six faces", R"("skybox": )" + faces6 + R"(, "env_scale": 0.5)", false, false, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A face is added to every case, because a block without one builds no lights or sky box at
    // all.
    ASSERT_TRUE(Module().LoadConfig(Package("{" + c.keys + R"(, "face": )" + FaceEntry() + "}")));
    const orvelemoji& head = *Module().emoji3d;
    EXPECT_EQ(!!head.direct, c.direct);
    EXPECT_EQ(!!head.ambient, c.ambient);
    if (head.direct) {
      EXPECT_EQ(head.direct->light->GetLightType(), tamrixcore::LT_DIRECTIONAL);
      EXPECT_EQ(head.direct->light->GetColor(), c.colour);
    }
    if (head.ambient) {
      EXPECT_EQ(head.ambient->light->GetLightType(), tamrixcore::LT_AMBIENT);
    }
    EXPECT_EQ(!!head.skybox, c.sky);
    EXPECT_EQ(!!Global("SKY_BOX"), c.sky);
    // An assertion and not an expectation, because the value is dereferenced below when a sky box
    // is due.
    ASSERT_EQ(!!Global("ENV_SCALE"), c.sky);
    if (c.sky) {
      EXPECT_EQ(head.skybox->GetTextureType(), tamrixcore::TT_TEXTURECUBE);
      EXPECT_EQ(Global("SKY_BOX")->asHandleOf<tamrixcore::TextureEntity>(), head.skybox);
      EXPECT_EQ(*Global("ENV_SCALE")->as<maths::vector1>(), maths::vector1{0.5f});
    }
    // A second owner keeps the light object alive past the release, so that its scene node can
    // still be asked whether it is gone.
    std::shared_ptr<render::LightNode> light = head.direct;
    Module().ReleaseResource();
    // Released with the head: the next package is not lit or reflected by it.
    EXPECT_FALSE(Global("SKY_BOX") || Global("ENV_SCALE"));
    if (light) {
      EXPECT_TRUE(render::IsGone(light->node));
    }
  }
}

TEST_F(HeadTest, TheHeadsLightsLightWhatTheEntrysCamerasDrawUntilItIsReleased) {
  // What the GPU engine hands the head's materials: the direction towards the light (the block
  // gives where it shines), its colour and the ambient colour.
  ASSERT_TRUE(Module().LoadConfig(Package(
      R"({"lightdirection": [0, -1, -1], "lightcolor": [0.5, 0.25, 1], "ambientcolor": [0.2, 0.1, 0.3], "face": )" +
      FaceEntry() + "}")));
  // The camera is taken from the render queue and not from the head, so this checks the light as
  // it reaches what is drawn.
  const std::shared_ptr<render::CameraNode> camera =
      runtime::Current().Get<render::RenderQueue>().GetLastCamera();
  ASSERT_TRUE(camera && camera->camera);
  const gpu_engine::SceneLights lit = gpu_engine::SceneLights::Of(*camera->camera);
  // The block's (0, -1, -1) is the way the light shines. Negated and normalised, it becomes the
  // direction towards the light, about (0, 0.707, 0.707).
  EXPECT_NEAR(glm::distance(lit.direction, glm::normalize(maths::vector3(0, 1, 1))), 0.0f, 1e-5f);
  EXPECT_EQ(lit.colour, maths::vector3(0.5f, 0.25f, 1.0f));
  EXPECT_NEAR(glm::distance(lit.ambient, maths::vector3(0.2f, 0.1f, 0.3f)), 0.0f, 1e-6f);
  Module().ReleaseResource();
  // Read again from the same camera: the first reading is a snapshot and would not show the
  // release.
  const gpu_engine::SceneLights after = gpu_engine::SceneLights::Of(*camera->camera);
  EXPECT_EQ(after.colour, maths::vector3(0.0f)) << "a released head lights nothing";
  EXPECT_EQ(after.ambient, maths::vector3(0.0f));
}

TEST_F(HeadTest, PartsAreMadeInOrderUnderTheFaceAndFiledByRenderBefore) {
  const std::string teeth =
      PackageMesh(R"("trans_jaw_left": {"weight": 0.1}, "trans_jaw_forward": {"weight": 0},
      "rot_angle": {"weight": 20})");
  // The empty string stands for a block without the key, which must behave like false and file the
  // parts under Output.
  for (const char* before : {"true", "false", ""}) {
    SCOPED_TRACE(before);
    const std::string flag =
        std::string(before).empty() ? "" : std::string(R"("renderbefore": )") + before + ", ";
    ASSERT_TRUE(Module().LoadConfig(Package("{" + flag + R"("face": )" + FaceEntry(R"("pos": [0, 0.5, 0])") +
                                            R"(, "eyes": {"left": )" + PackageMesh() + R"(, "right": )" +
                                            PackageMesh() + R"(}, "lower_teeth": )" + teeth +
                                            R"(, "stationary": [)" + PackageMesh() + ", " + PackageMesh() +
                                            R"(], "animation": {"mesh": "tongue"}})")));
    const orvelemoji& head = *Module().emoji3d;
    // One face, two eyes, the lower teeth, two stationary parts and one animation make 7. Indices
    // 4 and 5 are the stationary parts, and the animation is last at 6.
    ASSERT_EQ(head.models.size(), 7u);
    EXPECT_EQ(head.models[0].get(), head.face_model);
    EXPECT_TRUE(dynamic_cast<parts::eye*>(head.models[1].get()) &&
                dynamic_cast<parts::eye*>(head.models[2].get()));
    EXPECT_TRUE(dynamic_cast<parts::lowerteeth*>(head.models[3].get()));
    EXPECT_TRUE(dynamic_cast<parts::animation*>(head.models[6].get()));
    EXPECT_EQ(head.pos_adjust, maths::vector3(0, 0.5f, 0));
    // Two levels: the face hangs under the head's node and the other parts under the face, so
    // moving the head carries them all.
    EXPECT_EQ(head.face_model->node->node->GetParent(), head.node);
    std::vector<parts::model*> attached;
    for (std::size_t i = 1; i < head.models.size(); ++i) {
      attached.push_back(head.models[i].get());
      EXPECT_EQ(head.models[i]->node->node->GetParent(), head.face_model->node->node);
    }
    // Pointers are compared in order, so the face must know its parts in the order in which they
    // were made, and must not list itself.
    EXPECT_EQ(head.face_model->GetAttachedModels(), attached);
    const render::RenderLayer layer =
        std::string(before) == "true" ? render::RenderLayer::Sticker : render::RenderLayer::Output;
    // The face is included here: the flag files the whole head in one layer and never splits it.
    for (const auto& part : head.models) EXPECT_TRUE(InEntryLayer(layer, part->node));
    Module().ReleaseResource();
  }
}

TEST_F(HeadTest, TheHeadFollowsTheFirstPostureAndHidesWithoutAFace) {
  ASSERT_TRUE(Module().LoadConfig(Package(R"({"face": )" + FaceEntry(R"("pos": [0, 0.1, 0])") + "}")));
  orvelemoji& head = *Module().emoji3d;
  auto* face = dynamic_cast<render::RenderNode*>(head.face_model->node.get());
  auto& postures = runtime::Current().Get<detection::transposture>();
  SetFaces(2);
  // The postures are reset after each change of faces, so that the update works from the new faces
  // and not from results of the previous ones.
  postures.Reset();
  Module().Update(1.0 / 30.0);
  ASSERT_GE(postures.GetPostures().size(), 2u);
  ASSERT_TRUE(postures.GetPostures()[0]);
  EXPECT_TRUE(head.show);
  EXPECT_TRUE(face->isshow);
  // The package's pos is added to the posture's position, so the head stands 0.1 above the
  // detected point. With two faces, the first posture counts.
  EXPECT_EQ(head.GetLocalPosition(), postures.GetPostures()[0]->position + maths::vector3(0, 0.1f, 0));
  // A quaternion and its negative describe the same rotation, so the absolute dot product is
  // compared with 1 instead of the components.
  EXPECT_NEAR(std::abs(glm::dot(head.GetLocalRotation(), postures.GetPostures()[0]->rotation)), 1.0f, 1e-6f);

  SetFaces(0);
  postures.Reset();
  Module().Update(1.0 / 30.0);
  // The head's flag and the face node's own flag have to change together, since the node is what
  // gets drawn.
  EXPECT_FALSE(head.show);
  EXPECT_FALSE(face->isshow);

  // A face whose frame gives no record (the detectors do not start): shown with the last expression.
  runtime::Current().Get<mlservice::ServiceFeed>().For(kIrisType).initStatus = 5;
  SetFaces(1);
  postures.Reset();
  Module().Update(1.0 / 30.0);
  EXPECT_TRUE(head.show);
}

TEST_F(HeadTest, UpdateExpScalesTheHeadAndShowsItWhereItStands) {
  ASSERT_TRUE(Module().LoadConfig(Package(R"({"face": )" + FaceEntry() + "}")));
  orvelemoji& head = *Module().emoji3d;
  // Placed by hand and with no posture involved: UpdateExp must leave this position as it is.
  head.SetLocalPosition(maths::vector3(1, 2, 3));
  Module().UpdateExp(1.0 / 30.0);
  // UpdateExp brings the head to 0.9 of its size on all three axes and shows it, without needing a
  // face to follow.
  EXPECT_NEAR(glm::distance(head.GetWorldScale(), maths::vector3(0.9f)), 0.0f, 1e-6f);
  EXPECT_EQ(head.GetLocalPosition(), maths::vector3(1, 2, 3));
  EXPECT_TRUE(head.show);
}

TEST_F(HeadTest, TheFaceShowsTheJawTheTongueHoldsAfterTheFacesCorrection) {
  const std::string tongue = R"({"is_animated": 1, "animation": {"mesh": "tongue"}, "start_tongue_out": 0.5,
      "start_tongue_in": 0.3, "limit": {"jawOpen": 0.4, "mouthPucker": 0.3, "mouthSmile": 0.2, "mouthLeft": 0.1,
      "mouthRight": 0.1}, "trans_jaw_left": {"weight": 0.1}, "trans_jaw_forward": {"weight": 0.2},
      "rot_angle": {"weight": 20}})";
  ASSERT_TRUE(Module().LoadConfig(Package(
      R"({"face": )" +
      PackageMesh(R"("blendshape": {"path": "ress:", "models": ["jawOpen"], "correct": {"jawOpen": 1.5}})") +
      R"(, "tongue": )" + tongue + "}")));
  orvelemoji& head = *Module().emoji3d;
  // The block has only a face and a tongue, so the tongue is part 1. The cast gives null if
  // another kind of part stands there, which the next assertion catches.
  auto* held = dynamic_cast<parts::tongue*>(head.models[1].get());
  ASSERT_TRUE(held && held->IsAnimated());
  // Both flags are set by hand to put the tongue into its out state directly, without playing the
  // frames that would lead there.
  held->is_initialized_param = true;
  held->is_tongue_out = true;  // out: the jaw is held at least at its limit
  auto* shapes = dynamic_cast<render::BlendshapeNode*>(head.face_model->node.get());
  // Element 1 is the y of the first vertex. It is read before the update because the blend shape
  // rewrites this stream.
  const float rest = shapes->render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data[1];
  EmojiData record = Record({{"jawOpen", 0.2f}});
  ASSERT_TRUE(head.UpdateData(record));
  // The order matters: raising 0.2 to 0.4 first and correcting afterwards would give 0.4 x 1.5 =
  // 0.6. UpdateData writes the result into the record it was given.
  EXPECT_NEAR(record.Weight("jawOpen"), 0.4f, 1e-6f);  // 0.2 x 1.5 = 0.3, then raised to 0.4
  // Must follow UpdateData, because the face draws the weights of the adjusted record. Drawn
  // earlier, the jaw would be open by 0.2 and not by the 0.4 that the tongue holds.
  head.UpdateModel(&record, 1.0 / 30.0);
  const float drawn = shapes->render->GetVertexStream()->Find(tamrixcore::ATTRIBUTE_POSITION)->data[1];
  EXPECT_NEAR(drawn - rest, 0.4f, 1e-5f);
  EmojiData empty;
  // A record without weights has nothing to adjust and is reported as unusable, so a caller can
  // skip the drawing step.
  EXPECT_FALSE(head.UpdateData(empty));
}

TEST_F(HeadTest, WithoutTheTrackerNothingLoadsAndTheBuiltPartsAreReleased) {
  // Changed before the package loads, because the setting is read when the head's tracker is made.
  runtime::Current().Get<face::tolmi::FaceLibrarySettings>().trackerModels = false;
  corelib::LogCapture log;
  EXPECT_FALSE(
      Module().LoadConfig(Package(R"({"lightdirection": [0, 0, -1], "face": )" + FaceEntry() + "}")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "Failed to init tolmiran."));
  EXPECT_FALSE(Module().emoji3d);
  EXPECT_FALSE(HoldsAvatar());
  // Nothing of the head is left in the scene.
  EXPECT_TRUE(
      runtime::Current().Get<render::RenderQueue>().GetLayer(render::RenderLayer::Output).nodes.empty() ||
      [&] {
        // The layer may keep entries for released nodes. An entry counts as cleared when its
        // wrapper has expired or when its scene node is gone; one that is still alive makes the
        // check fail.
        for (const auto& [id, entry] :
             runtime::Current().Get<render::RenderQueue>().GetLayer(render::RenderLayer::Output).nodes)
          if (auto node = entry.wrapper.lock(); node && !render::IsGone(node->node)) return false;
        return true;
      }());
}

TEST_F(HeadTest, FailedAndRefusedPartsStayWithoutANodeAndTheRestLoads) {
  struct Case {
    const char* name;
    // In the mesh entry, ten characters stand before the file name and box.mesh is eight long, so
    // replace(10, 8, ...) exchanges exactly the name and leaves the rest of the entry valid.
    std::string eye;
    const char* logged;
  } cases[] = {
      {"missing mesh", PackageMesh().replace(10, 8, "gone.mesh"), "3D Emoji load failed: ress:gone.mesh"},
      {"climbing out", PackageMesh().replace(10, 8, "../box.mesh"), "lies outside the package"},
      {"absolute", R"({"mesh": ")" + (folder / "box.mesh") + R"("})", "lies outside the package"},
      {"another prefix", R"({"mesh": "root:box.mesh"})", "lies outside the package"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    corelib::LogCapture log;
    // One bad eye does not fail the package: the load succeeds, and the right eye after it is
    // still built.
    ASSERT_TRUE(Module().LoadConfig(Package(R"({"face": )" + FaceEntry() + R"(, "eyes": {"left": )" + c.eye +
                                            R"(, "right": )" + PackageMesh() + "}}")));
    EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, c.logged));
    const orvelemoji& head = *Module().emoji3d;
    // The failed eye keeps its place in the list, so the right eye stays at index 2. Code that
    // walks the models has to expect a part whose node is null.
    ASSERT_EQ(head.models.size(), 3u);
    EXPECT_FALSE(head.models[1]->node);
    ASSERT_TRUE(head.models[2]->node);
    // The face is told about the loaded eye only, so a part without a node never reaches its
    // attached models.
    EXPECT_EQ(head.face_model->GetAttachedModels(), std::vector<parts::model*>{head.models[2].get()});
    EXPECT_EQ(head.pos_adjust, maths::vector3(0.0f));
    Module().ReleaseResource();
  }
}

TEST_F(HeadTest, ReleaseTakesTheWholeHeadAndALaterLoadBuildsAFreshOne) {
  const std::string config =
      Package(R"({"face": )" + FaceEntry() + R"(, "eyes": {"left": )" + PackageMesh() + "}}");
  ASSERT_TRUE(Module().LoadConfig(config));
  // Held beyond the release so that the old head's node and parts can be examined after the module
  // has let go of it.
  std::shared_ptr<orvelemoji> first = Module().emoji3d;
  const face::tolmi::FaceTracking* tracker = first->detection.tolmiranTracking.get();
  ASSERT_TRUE(tracker);
  // Stands for another owner setting the path after the load. Releasing the head must not put an
  // older path back over it.
  Files().SetResourcePath("/elsewhere/");
  Module().ReleaseResource();
  EXPECT_EQ(Files().GetResourcePath(), "/elsewhere/");
  EXPECT_FALSE(Module().emoji3d);
  EXPECT_FALSE(HoldsAvatar());
  EXPECT_TRUE(render::IsGone(first->node));
  // The part objects outlive their scene nodes here: release deletes the nodes, while the list of
  // models stays filled.
  for (const auto& part : first->models) EXPECT_TRUE(render::IsGone(part->node->node));
  first->Release();  // gone already: nothing is deleted twice

  ASSERT_TRUE(Module().LoadConfig(config));
  ASSERT_TRUE(Module().emoji3d);
  // Because the old head is still held, its address cannot be reused, so different pointers really
  // mean a new object.
  EXPECT_NE(Module().emoji3d, first);
  EXPECT_TRUE(Module().emoji3d->detection.tolmiranTracking);
  EXPECT_TRUE(HoldsAvatar());
}

// A path needs both a slash and a file name with an extension after it. A name that is nothing but
// an extension, as in /a/b/.json, does not count. The folder comes back without a closing slash,
// and an empty optional means that there is none.
TEST(PackageFolder, IsThePartBeforeTheLastSlashOfAFileNameWithAnExtension) {
  struct Case {
    const char* path;
    std::optional<std::string> folder;
  } cases[] = {{"/a/b/config.json", "/a/b"},  {"pkg/config.json", "pkg"}, {"config.json", std::nullopt},
               {"/a/b/config", std::nullopt}, {"/a/b/", std::nullopt},    {"/a/b/.json", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(PackageFolderOf(c.path), c.folder) << c.path;
}

TEST_F(HeadTest, AConfigPathWithoutAFolderOrAnExtensionIsRefused) {
  // The file really exists, so the refusal is due to the form of its path and not to a failed
  // read.
  folder.Write("noext", R"({"blendshape": {}})");
  corelib::LogCapture log;
  EXPECT_FALSE(Module().LoadConfig(folder / "noext"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "no package folder"));
  // The path is judged before anything is built, so no head is left behind.
  EXPECT_FALSE(Module().emoji3d);
}

}  // namespace
}  // namespace glimmora::avatar::emoji::testing
