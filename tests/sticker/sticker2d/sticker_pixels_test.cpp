// A 2D sticker package drawn on the GPU device as the camera entry draws it: a recorded face comes
// from the detection source, the head pose is solved from its landmarks, the sticker follows the head
// through the render queue's Sticker layer over the camera picture, and the host's target is read
// back. The sticker is pinned to the nose and sized by the eyes; its pixels must lie in the box its
// placement predicts (centred on the detected nose tip, as large as the head's distance makes it), on
// two frames where the face moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "detection/pose/head_model.h"
#include "detection/pose/trans_posture.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/quad_node.h"
#include "render/queue/render_queue.h"
#include "sticker/entry/glimmora.h"
#include "sticker/support/scripted_source.h"
#include "sticker/template/facedefined.h"
#include "sticker_fixture.h"
#include "testing/engine_scene.h"
#include "testing/gpu_device.h"

namespace glimmora::sticker::testing {
namespace {

constexpr int kSize = 128;
// The frames span 100 x 40 pixels; their centre sits on the nose tip (template point 46) and frame
// points (10, 20) and (90, 20) on the outer eye corners (template points 52 and 61), which give the
// scale.
constexpr std::string_view kPackage = R"({"version": 1, "parts": {"eyes": {
  "width": 100, "height": 40, "positionType": 1, "positionRelationType": 1, "triggerType": 0,
  "position": {"positionX": [{"x": 50, "y": 20, "index": 46}]},
  "scale": {"scaleX": {"pointA": [{"index": 52, "x": 10, "y": 20}], "pointB": [{"index": 61, "x": 90, "y": 20}]}}}}})";

struct Box {
  double left, top, right, bottom;  // view pixels, y down
};

// A face whose head stands at `position` (metres, camera looking down -z), facing the camera: the
// landmarks the head-pose module reads are its model points seen by a camera of focal length kSize.
std::shared_ptr<detection::faceinfo> FaceAt(const maths::vector3& position) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(kSize, kSize));
  face->Keypoint.assign(106, maths::vector2(0.0f));
  for (const detection::HeadModelPoint& p : detection::kHeadModelPoints) {
    const double depth = -(position.z + p.z);
    const double x = kSize / 2.0 + kSize * (position.x + p.x) / depth;
    const double y = kSize / 2.0 - kSize * (position.y + p.y) / depth;
    face->Keypoint[static_cast<std::size_t>(p.landmark)] = {static_cast<float>(x / kSize * 2 - 1),
                                                            static_cast<float>(1 - y / kSize * 2)};
  }
  face->PushRotation(0, 0, 0);
  return face;
}

maths::vector2 Pixels(const maths::vector2& relative) {
  return {kSize * (relative.x * 0.5f + 0.5f), kSize * (0.5f - relative.y * 0.5f)};
}

// The sticker's box: centred on the detected nose tip; in the head's plane at the nose's depth
// (0.0633 in front of the head origin) its frame spans 100 / 80 of the template's eye distance by
// 40 / 80, at 95 per cent, seen through the camera's focal length (in view pixels).
Box PredictedBox(const detection::faceinfo& face, const maths::vector3& head, double focal) {
  const auto& points = facedefined::Template().faceTexPointsExt;
  const facedefined::Point a = facedefined::PointAt(points, 52), b = facedefined::PointAt(points, 61);
  const double eyes = std::hypot(b.x - a.x, b.y - a.y) * facedefined::ModelToWorldVal;  // metres
  const double depth = -(head.z + 0.0633);
  const double halfWidth = eyes * 50 / 80 * 0.95 * focal / depth,
               halfHeight = eyes * 20 / 80 * 0.95 * focal / depth;
  const maths::vector2 nose = Pixels(face.Keypoint[46]);
  return {nose.x - halfWidth, nose.y - halfHeight, nose.x + halfWidth, nose.y + halfHeight};
}

bool IsSticker(const gpu::Image& image, int x, int y) {
  const std::uint8_t* p = image.at(x, y);
  return p[1] > 200 && p[0] < 60;  // the green frame over the grey picture
}

class StickerPixels : public StickerTest {
 protected:
  void SetUp() override {
    StickerTest::SetUp();
    device = ::glimmora::testing::SharedDeviceIfAny();
    GLIMMORA_SKIP_WITHOUT_GPU(device, "the sticker's pixels are");
    gpu = gpu_engine::GpuRenderDevice::Install(*device);
    ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({kSize, kSize}));
    StartLikeTheCameraEntry();
    source = ScriptedSource::Install();
    entry.Initialize(camera);
    entry.OnResizeView(kSize, kSize);
  }
  void TearDown() override {
    if (!gpu) return;
    entry.ReleaseResource();
    picture->Destroy();
    camera->Destroy();
    gpu_engine::GpuRenderDevice::Uninstall();
  }

  // The main camera, the queue drawing into a host's target, and a grey camera picture.
  void StartLikeTheCameraEntry() {
    camera = std::make_shared<render::CameraNode>();
    camera->SetName("MainCamera");
    camera->CreateRealCameraProjection(0.01f, 20.0f);
    camera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    camera->Recalculate();
    auto& queue = runtime::Current().Get<render::RenderQueue>();
    queue.Initialize(camera);
    ASSERT_TRUE(queue.Activate("Output"));
    host = ::glimmora::testing::EngineTarget(kSize, kSize);
    queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
    picture = std::make_shared<render::QuadNode>();
    picture->CreateResource("comm:documents/material/imageblit_forward.material");
    picture->SetCull(false);
    picture->SetLocalPosition(0.0f, 0.0f, -1.0f);
    const gpu::Image grey = ::glimmora::testing::Solid(4, 4, 128, 128, 128);
    picture->render->PushMetadata(
        runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().NewParameterSlot(tamrixcore::UNIFORM,
                                                                                          "TEXTURE_DIFFUSE"),
        std::make_shared<tamrixcore::TextureBufferMetadata>(maths::vector2(4, 4), grey.pixels));
    ASSERT_TRUE(queue.Prev(picture));
  }
  // One frame of the camera entry with this face, drawn and read back.
  gpu::Image Frame(const std::shared_ptr<detection::faceinfo>& face) {
    source->faces = {face};
    runtime::Current().Get<detection::transposture>().Reset();
    entry.Update(1.0 / 30, camera);
    runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
    EXPECT_TRUE(gpu->LastFrameDrawn());
    return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
  }

  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::RenderTargetPtr host;
  std::shared_ptr<render::QuadNode> picture;
  std::shared_ptr<ScriptedSource> source;
  glimmora& entry = runtime::Current().Get<glimmora>();
};

TEST_F(StickerPixels, TheStickerLiesInThePredictedFaceBoxAsTheFaceMoves) {
  WriteFrames("eyes", 1);
  ASSERT_TRUE(entry.LoadConfig(folder.Write("config.json", kPackage)));
  Frame(FaceAt({0.0f, 0.0f, -0.5f}));  // shows the head and asks for the frame
  Settle();
  constexpr double kTolerance = 1.5;  // pixels
  for (const maths::vector3& position :
       {maths::vector3(-0.03f, 0.02f, -0.3f), maths::vector3(0.05f, -0.04f, -0.4f)}) {
    SCOPED_TRACE(std::to_string(position.x) + ", " + std::to_string(position.y) + ", " +
                 std::to_string(position.z));
    const auto face = FaceAt(position);
    const gpu::Image drawn = Frame(face);
    ASSERT_EQ(drawn.width, kSize);
    const Box box = PredictedBox(*face, position, camera->GetProject()[1][1] * kSize / 2);
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        if (!IsSticker(drawn, x, y)) continue;
        const double px = x + 0.5, py = y + 0.5;  // rows top down, as the box
        const bool in = px > box.left - kTolerance && px < box.right + kTolerance &&
                        py > box.top - kTolerance && py < box.bottom + kTolerance;
        (in ? inside : outside) += 1;
      }
    EXPECT_EQ(outside, 0);
    const double area = (box.right - box.left - 2 * kTolerance) * (box.bottom - box.top - 2 * kTolerance);
    EXPECT_GT(inside, area) << "the sticker covers its box";
  }
}

TEST_F(StickerPixels, TheExamplePackagesNoseSitsOnTheDetectedNose) {
  ASSERT_TRUE(entry.LoadConfig(std::string(GLIMMORA_EXAMPLES_DIR) + "/sticker2d/config.json"));
  Frame(FaceAt({0.0f, 0.0f, -0.4f}));
  Settle();
  for (const maths::vector3& position :
       {maths::vector3(-0.04f, 0.03f, -0.35f), maths::vector3(0.05f, -0.02f, -0.45f)}) {
    const auto face = FaceAt(position);
    const gpu::Image drawn = Frame(face);
    ASSERT_EQ(drawn.width, kSize);
    double sx = 0, sy = 0;
    int red = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const std::uint8_t* p = drawn.at(x, y);
        if (p[0] < 150 || p[1] > 100) continue;
        sx += x + 0.5, sy += y + 0.5, ++red;
      }
    ASSERT_GT(red, 8);
    const maths::vector2 nose = Pixels(face->Keypoint[46]);
    EXPECT_NEAR(sx / red, nose.x, 1.5);  // the ball is round: its middle is its anchor
    EXPECT_NEAR(sy / red, nose.y, 1.5);
  }
}

}  // namespace
}  // namespace glimmora::sticker::testing
