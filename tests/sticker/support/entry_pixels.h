#pragma once
// The camera entry's frame drawn on the GPU device, for the pixel tests of what follows a head: the
// faces come from a scripted detection source, the heads are placed by the runtime's pose module,
// the package's elements follow them through the render queue over a camera picture, and the host's
// target is read back.
//
// What the tests predict they predict with the pose module's own camera, written out here: for a
// view of w x h pixels the focal length is max(w, h) and the principal point the view's centre
// (PoseCamera), never with the render camera's matrices.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "detection/pose/posture.h"
#include "detection/records/face_info.h"
#include "platform/gpu/gles_device.h"
#include "platform/gpu/image.h"
#include "platform/gpu_engine/gpu_render_device.h"
#include "render/nodes/camera_node.h"
#include "render/nodes/quad_node.h"
#include "sticker/entry/glimmora.h"
#include "sticker/sticker2d/sticker_fixture.h"
#include "sticker/support/scripted_source.h"

namespace glimmora::sticker::testing {

// The pinhole camera of a view as the head-pose module takes it.
struct PoseCamera {
  double focal, cx, cy;
  static PoseCamera ForView(int width, int height);
  // Where a point of camera space (looking down -z, y up) is seen, in view pixels (y down).
  maths::vector2 PixelOf(const maths::vector3& point) const;
};

// A point of the head's frame placed by a posture.
maths::vector3 OnHead(const detection::Posture& pose, const maths::vector3& headPoint);

// The faces of the example recording (examples/recordings/face-walk), one list per frame, as its
// point file gives them (relative coordinates, which any view size shares).
std::vector<detection::FaceList> FaceWalk();

class EntryPixels : public StickerTest {
 protected:
  // The GPU device, a view of that size, the main camera and the render queue drawing into a host's
  // target over a grey camera picture, the scripted source and the entry. Skips without a device.
  void StartEntry(int width, int height);
  void TearDown() override;
  // The camera picture, stretched over the whole view.
  void SetPicture(const gpu::Image& picture);

  // One frame of the camera entry with these faces (the poses estimated afresh), drawn and read back.
  gpu::Image Frame(const detection::FaceList& faces);
  // The pose the entry used for face i of the last frame; fails the test when it has none.
  detection::Posture PoseOf(std::size_t face) const;

  int width = 0, height = 0;
  gpu::GlesDevice* device = nullptr;
  std::shared_ptr<gpu_engine::GpuRenderDevice> gpu;
  std::shared_ptr<render::CameraNode> camera;
  tamrixcore::RenderTargetPtr host;
  std::shared_ptr<render::QuadNode> picture;
  std::shared_ptr<ScriptedSource> source;
  glimmora* entry = nullptr;
};

}  // namespace glimmora::sticker::testing
