// Scenes draw in their own sequence order; within scenes of one sequence, cameras draw in theirs.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "platform/tamrixcore/camera_component.h"

namespace glimmora::tamrixcore {
namespace {

using SceneDrawOrder = EngineTest;

CameraPtr NewCamera(const ScenePtr& scene, int sequence) {
  NodePtr node = scene->CreateNode(CT_NODE);
  node->CreateComponent(CT_TRANSFORM);
  auto camera = std::static_pointer_cast<CameraComponent>(node->CreateComponent(CT_CAMERA));
  camera->SetSequence(sequence);
  camera->CreateOrthographiProjection(0.1f, 100.0f);
  camera->Activate();
  return camera;
}

TEST_F(SceneDrawOrder, ScenesDrawInSequenceAndCamerasInSequenceWithinOneSceneSequence) {
  auto device = std::make_shared<RecordingRenderDevice>();
  engine.GetFramework().SetDevice(device);
  ScenePtr shell = scenes.CreateScene("shell"), gift = scenes.CreateScene("gift"),
           other = scenes.CreateScene("other");
  shell->SetSequence(1000000);
  gift->SetSequence(10);
  other->SetSequence(10);  // same sequence as gift: their cameras interleave by camera sequence
  CameraPtr shellCamera = NewCamera(shell, -10050);
  CameraPtr giftLate = NewCamera(gift, 200), giftEarly = NewCamera(gift, -5);
  CameraPtr otherCamera = NewCamera(other, -100);

  engine.GetFramework().Draw();
  EXPECT_EQ(device->Cameras(), (std::vector<const CameraComponent*>{otherCamera.get(), giftEarly.get(),
                                                                    giftLate.get(), shellCamera.get()}));

  shell->SetSequence(-1);  // a new sequence takes effect on the next frame
  device->Clear();
  engine.GetFramework().Draw();
  EXPECT_EQ(device->Cameras().front(), shellCamera.get());
}

}  // namespace
}  // namespace glimmora::tamrixcore
