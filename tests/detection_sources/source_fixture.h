#pragma once
// Detection-source tests: a runtime of their own with its service feed, the camera entry's main
// camera and render queue (Output on), a recording host bridge, and the device source over them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "detection/support/ml_fixture.h"
#include "detection_sources/android_video_detect.h"
#include "platform/host/recording_dovrapp.h"
#include "platform/tamrixcore/render_device.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"

namespace glimmora::detection_sources::testing {

using namespace ::glimmora::detection::testing;  // the detection tests' shared helpers

// A device that says it draws with OpenGL: host texture ids are taken as they are.
class OpenGLLikeDevice : public tamrixcore::NullRenderDevice {
 public:
  bool IsUsingOpenGL() const override { return true; }
};

// 215 numbers of one face: landmark k at (x0 + k, y0 + 2k), then pitch, roll, yaw.
NumberList RawFace(float x0 = 100, float y0 = 200, maths::vector3 angles = {5, 6, 7});
// 268 numbers of one face's extra points: point k at (x0 + k, y0 + k).
NumberList ExtraFace(float x0 = 300, float y0 = 400);
NumberList Concat(const std::vector<NumberList>& lists);

class SourceTest : public MlTest {
 protected:
  SourceTest();
  ~SourceTest() override;

  // The device source, initialised as the entry does (the queue first, at the framework's resolution
  // then); on the in-engine path with `inEngine`.
  androidvideodetect& StartDevice(bool inEngine = false);
  // The host's camera texture of 720 x 1280.
  void GiveTexture(tamrixcore::PixelFormat format = tamrixcore::PF_R8G8B8A8);

  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  std::shared_ptr<render::CameraNode> mainCamera;
  render::RenderQueue queue{runtime::Current()};
  std::unique_ptr<androidvideodetect> source;
};

}  // namespace glimmora::detection_sources::testing
