#pragma once
// Face-overlay tests: a package folder of their own with pictures the test writes, an initialised
// render queue over a main camera, the version-1 trigger tree, and the parse parameters of a head.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/json/json_value.h"
#include "detection/records/face_info.h"
#include "platform/gpu/image.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "runtime/runtime.h"
#include "sticker/behavior/cutebehavior.h"
#include "sticker/facechange/facechange.h"
#include "sticker/facemesh/facecoverpri.h"
#include "sticker/template/facedefined.h"
#include "testing/gpu_builders.h"
#include "testing/temp_dir.h"

namespace glimmora::sticker::testing {

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    render::SetDefaultSceneName("glimmoraScene");
    camera = std::make_shared<render::CameraNode>();
    runtime::Current().Get<render::RenderQueue>().Initialize(camera);
    runtime::Current().Get<cutebehavior>().Initialize();
    para.folder = folder.path().string();
    para.headIndex = 1;
  }
  void TearDown() override { camera->Destroy(); }

  // A picture file of the package.
  void Picture(const std::string& relative, int width, int height) {
    folder.Write(relative, "");
    ASSERT_TRUE(gpu::WritePng(folder / relative, ::glimmora::testing::Solid(width, height, 200, 40, 40)));
  }
  // A JSON text as a value of the dynamic layer.
  static value::Value Json(std::string_view text) { return core::JsonToValue(core::Json::parse(text)); }
  // A 106-point mesh for overlays parsed on their own.
  void GiveMesh() {
    mesh = std::make_shared<facecoverpri>(camera);
    para.facecoverpri = mesh;
  }

  std::shared_ptr<render::CameraNode> camera;
  ::glimmora::testing::TempDir folder;
  ParseParameters para;
  std::shared_ptr<facecoverpri> mesh;
};

}  // namespace glimmora::sticker::testing
