/*
 * Sets up a whole rendered scene for a test and turns lists of faces into images that can be
 * checked pixel by pixel. StartEntry must run first, because Frame and PoseOf use the device,
 * queue, scripted source and entry it prepares. Frame hands the faces to the source, advances the
 * entry, draws and reads the host target back; PoseOf then reads the postures left in the runtime
 * by that same update. A test places a head point with OnHead and projects it with PoseCamera to
 * learn which pixel to look at.
 */
#include "sticker/support/entry_pixels.h"

#include <algorithm>
#include <fstream>

#include "detection/pointfile/point_line.h"
#include "detection/pose/trans_posture.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/nodes/parameter_slots.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "testing/engine_scene.h"
#include "testing/gpu_builders.h"
#include "testing/gpu_device.h"

namespace glimmora::sticker::testing {

PoseCamera PoseCamera::ForView(int width, int height) {
  return {static_cast<double>(std::max(width, height)), width / 2.0, height / 2.0};
}

// The point needs a negative z, since depth is a divisor. In a 720 x 1280 view the focal length is
// 1280 and the centre (360, 640), so (0.1, 0.1, -1) lands at x = 360 + 128 = 488 and y = 640 - 128
// = 512.
maths::vector2 PoseCamera::PixelOf(const maths::vector3& point) const {
  const double depth = -point.z;
  return {static_cast<float>(cx + focal * point.x / depth), static_cast<float>(cy - focal * point.y / depth)};
}

maths::vector3 OnHead(const detection::Posture& pose, const maths::vector3& headPoint) {
  return pose.position + pose.rotation * headPoint;
}

std::vector<detection::FaceList> FaceWalk() {
  // The point file's pixels belong to the 720 x 1280 frame the records are built for.
  std::ifstream in(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt");
  std::vector<detection::FaceList> frames;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    detection::pointfile::ActionLine parsed = detection::pointfile::ParseActionLine(line, {720.0f, 1280.0f});
    EXPECT_FALSE(parsed.error) << *parsed.error;
    detection::ReceiveFaces(parsed.faces, runtime::Current().Get<detection::FaceFrameSize>());
    frames.push_back(std::move(parsed.faces));
  }
  // A recording that cannot be opened yields no lines and shows up here as a count of 0.
  EXPECT_EQ(frames.size(), 12u) << "the recording's frames";
  return frames;
}

void EntryPixels::StartEntry(int w, int h) {
  width = w;
  height = h;
  device = ::glimmora::testing::SharedDeviceIfAny();
  GLIMMORA_SKIP_WITHOUT_GPU(device, "the pixels are");
  gpu = gpu_engine::GpuRenderDevice::Install(*device);
  auto& engine = runtime::Current().Get<tamrixcore::Engine>();
  ASSERT_TRUE(engine.GetFramework().SetResolution({w, h}));
  camera = std::make_shared<render::CameraNode>();
  camera->SetName("MainCamera");
  camera->CreateRealCameraProjection(0.01f, 20.0f);
  camera->LookAt({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
  camera->Recalculate();
  auto& queue = runtime::Current().Get<render::RenderQueue>();
  queue.Initialize(camera);
  ASSERT_TRUE(queue.Activate("Output"));
  host = ::glimmora::testing::EngineTarget(w, h);
  queue.SetOutputRenderTarget(host, host->GetAttachment(tamrixcore::TA_COLOR_0));
  // One unit in front of the camera, as large as the view is there by the pose module's camera.
  const PoseCamera view = PoseCamera::ForView(w, h);
  picture = std::make_shared<render::QuadNode>();
  picture->CreateResource("comm:documents/material/imageblit_forward.material");
  picture->SetCull(false);
  picture->SetLocalPosition(0.0f, 0.0f, -1.0f);
  // Half the view's extent at depth 1: 720 x 1280 gives 0.28125 by 0.5.
  picture->SetLocalScale(static_cast<float>(view.cx / view.focal), static_cast<float>(view.cy / view.focal),
                         1.0f);
  SetPicture(::glimmora::testing::Solid(4, 4, 128, 128, 128));
  ASSERT_TRUE(queue.Prev(picture));
  source = ScriptedSource::Install();
  entry = &runtime::Current().Get<glimmora>();
  entry->Initialize(camera);
  entry->OnResizeView(static_cast<float>(w), static_cast<float>(h));
}

void EntryPixels::TearDown() {
  // gpu is still null when the test was skipped for want of a device, so there is nothing to
  // release.
  if (!gpu) return;
  entry->ReleaseResource();
  picture->Destroy();
  camera->Destroy();
  gpu_engine::GpuRenderDevice::Uninstall();
  gpu.reset();
}

void EntryPixels::SetPicture(const gpu::Image& image) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // Nearest filtering takes single texels, so neighbouring colours of the image are not blended
  // when it is stretched.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_NEAREST, tamrixcore::TF_NEAREST, maths::vector2(image.width, image.height),
      image.pixels));
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  picture->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(texture));
}

gpu::Image EntryPixels::Frame(const detection::FaceList& faces) {
  source->faces = faces;
  // Without the reset, a frame's poses could depend on the faces of earlier frames.
  runtime::Current().Get<detection::transposture>().Reset();
  entry->Update(1.0 / 30, camera);
  runtime::Current().Get<tamrixcore::Engine>().GetFramework().Draw();
  EXPECT_TRUE(gpu->LastFrameDrawn());
  // A failed read gives an empty image, so callers should check its size before indexing pixels.
  return device->ReadPixels(gpu->TargetOf(*host)).value_or(gpu::Image{});
}

detection::Posture EntryPixels::PoseOf(std::size_t face) const {
  const detection::PostureList& poses = runtime::Current().Get<detection::transposture>().GetPostures();
  EXPECT_LT(face, poses.size());
  // EXPECT_LT records a failure but carries on, so the range is tested again before indexing.
  if (face >= poses.size() || !poses[face]) {
    ADD_FAILURE() << "face " << face << " has no pose";
    return {};
  }
  return *poses[face];
}

}  // namespace glimmora::sticker::testing
