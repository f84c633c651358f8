// The framework's gift render target, and the VR camera as a kind of camera component.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/tamrixcore/render_target_entity.h"
#include "platform/tamrixcore/vr_camera_component.h"
#include "runtime/runtime.h"
#include "value/class_table.h"
#include "value/native_members.h"

namespace glimmora::tamrixcore {
namespace {

using GiftTarget = EngineTest;
using VRCamera = EngineTest;

// Each GetGiftRT call returns the same target until that target is released, and its size follows
// the framework's resolution, so the resolution is set before the first call.
TEST_F(GiftTarget, IsMadeOnceForTheViewAndAnewAfterARelease) {
  Framework& framework = engine.GetFramework();
  ASSERT_TRUE(framework.SetResolution({360.0f, 640.0f}));
  auto target = framework.GetGiftRT();
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->isReady());
  EXPECT_EQ(target->GetRenderTargetType(), RT_RENDER_TARGET_2D);
  EXPECT_EQ(target->GetSize(), maths::vector2(360.0f, 640.0f));
  ASSERT_NE(target->GetAttachment(TA_COLOR_0), nullptr);
  EXPECT_EQ(framework.GetGiftRT(), target);

  // The local pointer keeps the released object alive, so the next target cannot reuse its address
  // and the inequality check below means a truly new object.
  target->Release();
  auto again = framework.GetGiftRT();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, target);
  EXPECT_TRUE(again->isReady());

  // Holding `again` across the reset lets its state be read afterwards: the target itself is
  // released, not merely let go by the framework.
  engine.Reset();
  EXPECT_TRUE(again->isReleased()) << "the engine's reset drops it";
}

TEST_F(VRCamera, IsTheNodesCameraMadeByItsTypeName) {
  ScenePtr scene = scenes.CreateScene("vr");
  NodePtr node = scene->CreateNode(CT_NODE);
  auto& registry = runtime::Current().Get<value::ClassTable>();
  ASSERT_TRUE(registry.haveClass("VRCameraComponent"));
  auto made = std::dynamic_pointer_cast<VRCameraComponent>(registry.Newinstance("VRCameraComponent", node));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetTypeName(), "VRCameraComponent");
  EXPECT_TRUE(made->RTTI()->isTypeOrDriverType(CameraComponent::Type().GetTypeID()));
  EXPECT_EQ(node->GetComponentAs<CameraComponent>(CT_CAMERA), made) << "it is the node's camera";
  // A second request on a node that already has its camera returns that same object instead of
  // failing or adding another.
  EXPECT_EQ(registry.Newinstance("VRCameraComponent", node), made) << "one camera per node";
  EXPECT_NE(runtime::Current().Get<value::ClassTable>().Lookup(*made, "LayerMask"), nullptr)
      << "a camera's members";

  // A fresh node is used because the first one already has a camera.
  auto deactive = registry.NewinstanceDeactive("VRCameraComponent", scene->CreateNode(CT_NODE));
  ASSERT_NE(deactive, nullptr);
  EXPECT_FALSE(std::static_pointer_cast<IComponent>(deactive)->Active());
  EXPECT_EQ(registry.Newinstance("VRCameraComponent", nullptr), nullptr);
}

}  // namespace
}  // namespace glimmora::tamrixcore
