/*
 * Checks cameras and lights by setting values through the node and reading them back from the
 * component beneath it, or the other way round. One test draws a frame instead: it installs a
 * recording device in the fixture's framework, lets an active camera draw two quads, and reads
 * from the recording which ones were drawn. That device stays installed until it is replaced, so
 * the test removes it at its end. The light test follows shared state, since its two shadow
 * cameras are views over the light's own node and transform.
 */
#include <gtest/gtest.h>

#include "node_fixture.h"
#include "platform/tamrixcore/render_device.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/light_node.h"
#include "render/nodes/quad_node.h"

namespace glimmora::render {
namespace {

// Both metadata objects, the target's description and its colour buffer, are pushed before
// CreateResource, which builds from them. The check is an EXPECT because gtest's ASSERT macros
// need a function that returns void.
tamrixcore::RenderTargetPtr MakeTarget(float w, float h) {
  auto target = std::make_shared<tamrixcore::RenderTargetEntity>();
  target->PushMetadata(std::make_shared<tamrixcore::RenderTargetMetadata>(
      tamrixcore::RT_RENDER_TARGET_2D, tamrixcore::ST_SWAP_UNIQUE, maths::vector4(0, 0, w, h),
      maths::vector2(w, h)));
  target->PushMetadata(std::make_shared<tamrixcore::ColorRenderBufferMetadata>(maths::vector2(w, h)));
  EXPECT_TRUE(target->CreateResource());
  return target;
}

// Sequence culling is on without being asked for, so a new camera skips renders of other sequences
// until it is switched off. A size passed to the constructor fixes the resolution, and
// ChangeResolution replaces it.
TEST_F(NodeTest, NewCameraCullsBySequenceAndMayBeFixedToAResolution) {
  CameraNode free;
  EXPECT_TRUE(free.camera->GetSequenceCulling());
  EXPECT_FALSE(free.camera->isFixedResolution());
  CameraNode fixed(maths::vector2(256, 128));
  EXPECT_TRUE(fixed.camera->isFixedResolution());
  EXPECT_EQ(fixed.GetCameraResolution(), maths::vector2(256, 128));
  fixed.ChangeResolution({64, 32});
  EXPECT_EQ(fixed.GetCameraResolution(), maths::vector2(64, 32));

  // GetNode answers the camera component; the node comes from GetCameraNode.
  EXPECT_EQ(free.GetNode(), free.camera);
  EXPECT_EQ(free.GetCameraNode(), free.node);
}

TEST_F(NodeTest, ACullingCameraDrawsOnlyRendersOfItsSequence) {
  auto device = std::make_shared<tamrixcore::RecordingRenderDevice>();
  engine.GetFramework().SetDevice(device);
  CameraNode camera;
  camera.CreateOrthographiProjection(0.1f, 10.0f);
  camera.SetSequence(100);
  camera.Activate();
  QuadNode same, other;
  // The quads differ only in sequence. At z = -1 both lie between the camera's planes of 0.1 and
  // 10, so a missing one was dropped for its sequence and not for its depth.
  for (QuadNode* q : {&same, &other}) {
    ASSERT_TRUE(q->CreateResource("comm:documents/material/flatcolor.material"));
    q->SetLocalPosition(0, 0, -1);
  }
  same.SetSequence(100);
  other.SetSequence(200);

  engine.GetFramework().Draw();
  // Matching sequences of 100 let the first quad through, and the quad of 200 is left out.
  EXPECT_EQ(device->DrawnBy(*camera.camera),
            (std::vector<const tamrixcore::RenderComponent*>{same.render.get()}));
  // The recording goes on across frames, so it is cleared before each new Draw; otherwise the
  // first frame's quad would be counted again.
  device->Clear();
  camera.SetSequenceCulling(false);
  engine.GetFramework().Draw();
  EXPECT_EQ(device->DrawnBy(*camera.camera),
            (std::vector<const tamrixcore::RenderComponent*>{same.render.get(), other.render.get()}));

  device->Clear();
  camera.Deactivate();
  engine.GetFramework().Draw();
  // An inactive camera is not even begun, so the device sees no camera at all rather than one with
  // no draws.
  EXPECT_TRUE(device->Cameras().empty());
  // The framework belongs to the fixture and outlives the local nodes, so the recorder is taken
  // out before the test ends.
  engine.GetFramework().SetDevice(nullptr);
}

// The meaning of the first two arguments depends on how many are given. With two or three they are
// near and far, 0.5 and 50. With four, the last two are near and far, 1 and 9.
TEST_F(NodeTest, ProjectionFormsByArgumentCount) {
  struct Case {
    const char* name;
    std::optional<float> c, d;
    float near, far;
    bool fourForm;
  };
  for (const Case& k :
       {Case{"two", {}, {}, 0.5f, 50.0f, false}, Case{"three drops the third", 7.0f, {}, 0.5f, 50.0f, false},
        Case{"four", 1.0f, 9.0f, 1.0f, 9.0f, true}}) {
    SCOPED_TRACE(k.name);
    CameraNode camera;
    camera.CreatePerspectiveProjection(0.5f, 50.0f, k.c, k.d);
    EXPECT_EQ(camera.camera->GetProjectionType(), tamrixcore::PJ_PERSPECTIVE);
    EXPECT_EQ(camera.GetNear(), k.near);
    EXPECT_EQ(camera.GetFar(), k.far);
    // In the four-argument form the first argument is the field of view, so 0.5 comes back here.
    // The shorter forms fall back to 60.
    EXPECT_EQ(camera.camera->GetFov(), k.fourForm ? 0.5f : 60.0f);

    CameraNode ortho;
    ortho.CreateOrthographiProjection(0.5f, 50.0f, k.c, k.d);
    EXPECT_EQ(ortho.camera->GetProjectionType(), tamrixcore::PJ_ORTHOGRAPHIC);
    EXPECT_EQ(ortho.GetNear(), k.near);
    EXPECT_EQ(ortho.GetFar(), k.far);
  }
  CameraNode real;
  real.CreateRealCameraProjection(0.01f, 20.0f);
  EXPECT_EQ(real.camera->GetProjectionType(), tamrixcore::PJ_REAL_CAMERA);
  EXPECT_EQ(real.GetFar(), 20.0f);
}

TEST_F(NodeTest, CameraForwardsToItsComponent) {
  CameraNode camera;
  camera.SetSequence(-2000);
  EXPECT_EQ(camera.GetSequence(), -2000);
  EXPECT_EQ(camera.camera->GetSequence(), -2000);
  camera.Activate();
  EXPECT_TRUE(camera.camera->isActivated());

  const tamrixcore::RenderTargetPtr target = MakeTarget(64, 64);
  camera.AttachRenderTarget(target);
  EXPECT_EQ(camera.GetAttachedRenderTarget(), target);
  // While a target is attached, the camera's resolution is that of the target.
  EXPECT_EQ(camera.GetCameraResolution(), maths::vector2(64, 64));
  camera.DetachRenderTarget();
  EXPECT_EQ(camera.GetAttachedRenderTarget(), nullptr);
  // Setting a render window goes through the same attachment, so the getter returns it like any
  // attached target.
  camera.SetRenderWindow(target);
  EXPECT_EQ(camera.GetAttachedRenderTarget(), target);

  // The mask is emptied first because AddLayerMask adds to what is already set. Two layers go in
  // and one is erased, which leaves the default layer alone.
  EXPECT_TRUE(camera.SetLayerMaskNothing());
  EXPECT_EQ(camera.camera->GetLayerMask(), tamrixcore::MC_MASK_NOTHING);
  camera.AddLayerMask(tamrixcore::MC_MASK_DEFAULT_LAYER | tamrixcore::MC_MASK_EDITOR_UI_LAYER);
  camera.EraseLayerMask(tamrixcore::MC_MASK_EDITOR_UI_LAYER);
  EXPECT_EQ(camera.camera->GetLayerMask(), tamrixcore::MC_MASK_DEFAULT_LAYER);
  EXPECT_TRUE(camera.SetClearFlag(tamrixcore::CF_COLOR));
  EXPECT_EQ(camera.camera->GetClearFlag(), tamrixcore::CF_COLOR);
  camera.SetClearColor({0, 0, 1, 1});
  EXPECT_EQ(camera.camera->GetClearColor(), (maths::Color{0, 0, 1, 1}));

  camera.CreateRealCameraProjection(0.01f, 20.0f);
  camera.LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  EXPECT_TRUE(camera.Recalculate());
  EXPECT_NEAR(glm::distance(camera.GetForward(), maths::vector3(0, 0, -1)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(camera.GetUp(), maths::vector3(0, 1, 0)), 0.0f, 1e-5f);
  camera.SetPosition({1, 2, 3});
  EXPECT_NEAR(glm::distance(camera.GetPosition(), maths::vector3(1, 2, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::distance(camera.GetWorldPosition(), maths::vector3(1, 2, 3)), 0.0f, 1e-5f);
  camera.SetForward({1, 0, 0});
  EXPECT_NEAR(glm::distance(camera.GetForward(), maths::vector3(1, 0, 0)), 0.0f, 1e-5f);
  // The order matters: the view matrix is applied to a point first and the projection after it.
  EXPECT_EQ(camera.GetViewProj(), camera.GetProject() * camera.GetView());
  tamrixcore::BoundingBox ahead;  // on the camera's line of sight, 3 to 4 units on from (1, 2, 3)
  ahead.Add({4, 1.9f, 2.9f});
  ahead.Add({5, 2.1f, 3.1f});
  EXPECT_TRUE(camera.isVisible(ahead));
  // The pick point (0, 0) is the centre of the view, so its ray runs along the camera's forward
  // direction, which is +x by now.
  EXPECT_NEAR(glm::distance(camera.PickRay({0, 0}).direction, maths::vector3(1, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(NodeTest, LightHandsOutTheSameTwoShadowCameraViews) {
  LightNode light(tamrixcore::LT_SPOT);
  EXPECT_EQ(light.light->GetLightType(), tamrixcore::LT_SPOT);
  light.SetColor({1, 0.5f, 0});
  light.SetLocalDirection({0, -1, 0});
  light.SetRange(30);
  light.SetLightAngle(20);
  light.EnableShadowCaster(tamrixcore::ST_SHADOW_OPAQUE);
  EXPECT_EQ(light.light->GetColor(), maths::vector3(1, 0.5f, 0));
  EXPECT_EQ(light.light->GetRange(), 30.0f);
  EXPECT_EQ(light.light->GetLightAngle(), 20.0f);
  EXPECT_EQ(light.light->GetShadowType(), tamrixcore::ST_SHADOW_OPAQUE);

  // The pair holds the opaque shadow camera first and the transparent one second. Each view wraps
  // a camera component of the light, and the light keeps both views in its members, so later calls
  // return the same objects.
  const auto [shadow, transparent] = light.GetShadowCamera();
  ASSERT_NE(shadow, nullptr);
  ASSERT_NE(transparent, nullptr);
  EXPECT_EQ(shadow->camera, light.light->GetShadowCamera());
  EXPECT_EQ(transparent->camera, light.light->GetTransparentShadowCamera());
  EXPECT_NE(shadow->camera, transparent->camera);
  const auto again = light.GetShadowCamera();
  EXPECT_EQ(again.first, shadow);
  EXPECT_EQ(again.second, transparent);
  EXPECT_EQ(light.shadowcamera, shadow);
  EXPECT_EQ(light.transparentshadowcamera, transparent);

  // The views share the light's node, transform and vectors: moving a view moves the light.
  for (const auto& view : {shadow, transparent}) {
    EXPECT_TRUE(view->IsView());
    EXPECT_EQ(view->node, light.node);
    EXPECT_EQ(view->trans, light.trans);
    EXPECT_EQ(view->position, light.position);
    EXPECT_EQ(view->scale, light.scale);
  }
  // Both the light's position vector and its transform must follow, because the view works on the
  // very same objects and not on copies.
  shadow->SetLocalPosition(3, 4, 5);
  EXPECT_EQ(light.GetLocalPosition(), maths::vector3(3, 4, 5));
  EXPECT_EQ(light.trans->GetLocalPosition(), maths::vector3(3, 4, 5));
  // The sequence, unlike the position, belongs to the wrapped camera, so it is read from the
  // light's shadow camera component.
  shadow->SetSequence(12);
  EXPECT_EQ(light.light->GetShadowCamera()->GetSequence(), 12);

  // A view owns nothing: destroying it leaves the light's node alone.
  shadow->Destroy();
  EXPECT_FALSE(light.node->isReleased());
  light.DisableShadowCaster();
  EXPECT_EQ(light.light->GetShadowType(), tamrixcore::ST_SHADOW_NONE);
  // Destroying the light itself does release the node. The light still holds its pointer, so the
  // released state can be read afterwards.
  light.Destroy();
  EXPECT_TRUE(light.node->isReleased());
}

}  // namespace
}  // namespace glimmora::render
