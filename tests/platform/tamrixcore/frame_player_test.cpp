// The frame player's set-up as its owner drives it: the cameras it may feed, its fresh entities, the
// image files of an entity's folder in name order, attachments tied to the entity handed out last,
// playback from each entity's own loop, speed and rate, and the owner's stepping alone moving it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine_fixture.h"
#include "platform/tamrixcore/frame_animation_component.h"
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/scene.h"
#include "testing/temp_dir.h"

namespace glimmora::tamrixcore {
namespace {

// Sets up a node "eye" with a camera, a child "inner eye" with another, and the player on the
// upper node. The player can thus find one camera on its own node and one below it.
class FramePlayer : public EngineTest {
 protected:
  void SetUp() override {
    scene = scenes.CreateScene("frame player");
    host = scene->CreateNode(CT_NODE);
    host->SetName("eye");
    host->CreateComponent(CT_CAMERA);
    NodePtr child = scene->CreateNode(CT_NODE);
    child->SetName("inner eye");
    child->CreateComponent(CT_CAMERA);
    host->AttachNode(child);
    player = std::static_pointer_cast<FrameAnimationComponent>(host->CreateComponent(CT_FRAME_PLAYER));
  }
  void TearDown() override { scenes.DeleteScene(scene); }

  ScenePtr scene;
  NodePtr host;
  std::shared_ptr<FrameAnimationComponent> player;
};

TEST_F(FramePlayer, ListsTheCamerasOfItsNodeAndOptionallyBelow) {
  player->RefreshCameraComponentNames(true);
  // Cameras are listed by the names of their nodes, the player's own first. A refresh replaces the
  // list, so the second call leaves only "eye".
  EXPECT_EQ(player->GetBindCameraComponentsNames(), (std::vector<std::string>{"eye", "inner eye"}));
  player->RefreshCameraComponentNames(false);
  EXPECT_EQ(player->GetBindCameraComponentsNames(), (std::vector<std::string>{"eye"}));
}

TEST_F(FramePlayer, AttachmentsGoToTheEntityHandedOutLast) {
  player->RefreshCameraComponentNames(true);
  player->ResizeEntity(2);
  ASSERT_EQ(player->Entities().size(), 2u);
  // Camera 0 exists, so the refusal is due to the missing entity alone.
  EXPECT_FALSE(player->AttachPostEffectTexture(0, 0, "BlendTex")) << "no entity handed out yet";
  EXPECT_EQ(player->GetAniEntity(2), nullptr);
  const auto second = player->GetAniEntity(1);
  // From here attachments belong to entity 1, the last one handed out. The failed request for
  // entity 2 did not count.
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(player->AttachPostEffectTexture(2, 0, "BlendTex")) << "no third camera";
  EXPECT_TRUE(player->AttachPostEffectTexture(1, 3, "BlendTex"));
  ASSERT_EQ(player->Attachments().size(), 1u);
  EXPECT_EQ(player->Attachments()[0].entity, second);
  EXPECT_FALSE(player->Attachments()[0].feed);
  // An attachment is found by camera, effect and texture name together; another name changes
  // nothing.
  EXPECT_FALSE(player->SetPostEffectAttachTextureValue(1, 3, "Other", true));
  EXPECT_TRUE(player->SetPostEffectAttachTextureValue(1, 3, "BlendTex", true));
  EXPECT_TRUE(player->Attachments()[0].feed);
  // Shrinking to one entity drops entity 1, and the attachment tied to it goes too.
  player->ResizeEntity(1);
  EXPECT_TRUE(player->Attachments().empty());
}

TEST_F(FramePlayer, PlaysTheImagesOfItsFolderByNameAtItsOwnRateOnlyWhenItsOwnerSteps) {
  glimmora::testing::TempDir folder;
  // Three of the five files count: a.jpg, b.png and e.jpeg. The text file is left out, and so is
  // "d.PNG", as the extension is compared by case.
  for (const char* name : {"b.png", "a.jpg", "c.txt", "d.PNG", "e.jpeg"}) folder.Write(name, "x");
  player->ResizeEntity(1);
  const auto entity = player->GetAniEntity(0);
  entity->isloop = true;
  entity->fps = 4;
  entity->speed = 1;
  entity->SetFullPathManual(folder.path().string(), true);
  ASSERT_EQ(entity->FramePaths().size(), 3u);
  EXPECT_EQ(std::filesystem::path(entity->FramePaths()[0]).filename(), "a.jpg");
  EXPECT_EQ(std::filesystem::path(entity->FramePaths()[2]).filename(), "e.jpeg");
  EXPECT_EQ(entity->GetAnimationStatus(), AS_STOP);
  player->Play();
  EXPECT_EQ(entity->GetAnimationStatus(), AS_PLAYING);
  scene->OnUpdate(0.5);
  EXPECT_EQ(entity->GetCurrentFrameID(), 0) << "the engine's frame step passes it by";
  player->UpdatePlayer(0.5);
  // Half a second at 4 frames a second and speed 1 moves the player two frames, from 0 to 2.
  EXPECT_EQ(entity->GetCurrentFrameID(), 2);
  player->UpdatePlayer(0.5);
  // Two more frames make 4, and with three images the loop wraps to 4 - 3 = 1.
  EXPECT_EQ(entity->GetCurrentFrameID(), 1) << "looping over three frames";
  EXPECT_EQ(entity->GetAnimationStatus(), AS_PLAYING);
}

}  // namespace
}  // namespace glimmora::tamrixcore
