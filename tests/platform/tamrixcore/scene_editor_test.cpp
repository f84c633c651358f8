/*
 * Checks a scene's default render target, its physics debug switch and its editor camera. Each
 * test makes its own scenes and works through setting, replacing and clearing in order, so later
 * expectations depend on the state left by earlier lines. Scenes and targets are held by local
 * pointers past their deletion, which lets the tests ask them for their released state.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"
#include "platform/tamrixcore/render_target_entity.h"

namespace glimmora::tamrixcore {
namespace {

using SceneEditorView = EngineTest;

TEST_F(SceneEditorView, DefaultRenderTargetHasTheAskedSizeAndGoesWithTheScene) {
  ScenePtr scene = scenes.CreateScene("edit");
  EXPECT_EQ(scene->GetDefaultRenderTarget(), nullptr);
  // One zero side is enough for refusal, and no target is left behind.
  EXPECT_FALSE(scene->CreateDefaultRenderTarget(maths::vector2(0.0f, 128.0f)));
  EXPECT_EQ(scene->GetDefaultRenderTarget(), nullptr);

  ASSERT_TRUE(scene->CreateDefaultRenderTarget(maths::vector2(128.0f, 128.0f)));
  RenderTargetPtr first = scene->GetDefaultRenderTarget();
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->isReady());
  EXPECT_EQ(first->GetSize(), maths::vector2(128.0f, 128.0f));
  ASSERT_TRUE(first->GetAttachment(TA_COLOR_0));
  EXPECT_EQ(first->GetAttachment(TA_COLOR_0)->GetSize(), maths::vector2(128.0f, 128.0f));
  EXPECT_TRUE(first->HasDepthStencil());

  // A new target replaces the old one; an empty size keeps what is there.
  ASSERT_TRUE(scene->CreateDefaultRenderTarget(maths::vector2(64.0f, 32.0f)));
  // The local pointer keeps the old target reachable, so its release can be seen.
  EXPECT_TRUE(first->isReleased());
  RenderTargetPtr second = scene->GetDefaultRenderTarget();
  EXPECT_EQ(second->GetSize(), maths::vector2(64.0f, 32.0f));
  EXPECT_FALSE(scene->CreateDefaultRenderTarget(maths::vector2(-1.0f, 1.0f)));
  EXPECT_EQ(scene->GetDefaultRenderTarget(), second);

  scenes.DeleteSceneById(scene->GetStaticID());
  EXPECT_TRUE(second->isReleased());
  // The scene object is still held here, but once deleted from the manager it makes no new target.
  EXPECT_FALSE(scene->CreateDefaultRenderTarget(maths::vector2(8.0f, 8.0f)));
}

TEST_F(SceneEditorView, PhysicsDebugMeshIsASwitch) {
  ScenePtr scene = scenes.CreateScene("edit");
  EXPECT_FALSE(scene->GetPhyscisDebugMesh());
  scene->SetPhyscisDebugMesh(true);
  EXPECT_TRUE(scene->GetPhyscisDebugMesh());
  scene->SetPhyscisDebugMesh(false);
  EXPECT_FALSE(scene->GetPhyscisDebugMesh());
}

TEST_F(SceneEditorView, EditorCameraIsACameraOfTheScene) {
  ScenePtr scene = scenes.CreateScene("edit");
  ScenePtr other = scenes.CreateScene("other");
  auto camera =
      std::dynamic_pointer_cast<CameraComponent>(scene->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  auto foreign =
      std::dynamic_pointer_cast<CameraComponent>(other->CreateNode(CT_NODE)->CreateComponent(CT_CAMERA));
  ASSERT_TRUE(camera && foreign);
  EXPECT_EQ(scene->GetEditorCamera(), nullptr);

  scene->SetEditorCamera(camera);
  EXPECT_EQ(scene->GetEditorCamera(), camera);
  EXPECT_EQ(scene->GetMainCamera(), nullptr) << "the editor camera is not the main camera";
  // A camera of another scene does not leave the earlier choice in place: the setter ends with
  // none.
  scene->SetEditorCamera(foreign);
  EXPECT_EQ(scene->GetEditorCamera(), nullptr) << "a camera of another scene clears it";

  scene->SetEditorCamera(camera);
  // The camera is set again first, so that the null below comes from the deletion.
  ASSERT_TRUE(scene->DeleteNode(camera->GetHostNode()));
  EXPECT_EQ(scene->GetEditorCamera(), nullptr) << "a deleted camera is no editor camera";
}

}  // namespace
}  // namespace glimmora::tamrixcore
