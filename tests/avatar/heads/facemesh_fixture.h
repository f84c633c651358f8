#pragma once
// Face-mesh tests: the runtime's render queue started as the camera entry starts it, a detection
// source the test sets frame by frame (the face template's landmarks, 640 x 480 pixels), both
// detectors and the host bridge answering, and a package folder holding face.mesh: the tracker's
// 1040 vertices in the tracker's order, a grid of triangles over its 40 columns and 26 rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../emoji/detection_fixture.h"
#include "avatar/heads/facemesh/facemesh.h"
#include "detection/face_mesh/face_mesh.h"
#include "detection/pose/trans_posture.h"
#include "platform/corelib/file_system.h"
#include "platform/meshfile/mesh_file.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_system.h"
#include "render/defaults/defined.h"
#include "render/nodes/camera_node.h"
#include "render/queue/render_queue.h"
#include "sticker/template/facedefined.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::heads::testing {

inline constexpr const char* kMaterial = "comm:documents/material/nl_simple.material";

// The tracker's mesh as a mesh file: its positions, a texture coordinate per grid point.
inline meshfile::Mesh TrackerMesh() {
  meshfile::Mesh mesh;
  meshfile::Stream positions{meshfile::kPosition, 3, {}}, uvs{meshfile::kTexcoord0, 2, {}};
  const std::vector<pnp::Point3> vertices = detection::FaceMeshVertices();
  for (std::size_t k = 0; k < vertices.size(); ++k) {
    for (int c = 0; c < 3; ++c) positions.data.push_back(static_cast<float>(vertices[k][c]));
    uvs.data.push_back(static_cast<float>(k % detection::kFaceMeshColumns) /
                       (detection::kFaceMeshColumns - 1));
    uvs.data.push_back(static_cast<float>(k / detection::kFaceMeshColumns) / (detection::kFaceMeshRows - 1));
  }
  for (std::uint32_t r = 0; r + 1 < detection::kFaceMeshRows; ++r)
    for (std::uint32_t c = 0; c + 1 < detection::kFaceMeshColumns; ++c) {
      const std::uint32_t a = r * detection::kFaceMeshColumns + c, b = a + detection::kFaceMeshColumns;
      mesh.indices.insert(mesh.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
    }
  mesh.streams = {positions, uvs};
  mesh.bindBox = mesh.PositionBox();
  return mesh;
}

class FaceMeshTest : public ::testing::Test {
 public:
  void SetUp() override {
    runtime::Runtime& rt = runtime::Current();
    render::SetDefaultSceneName("glimmoraScene");
    std::string error;
    ASSERT_TRUE(meshfile::WriteFileBytes(folder / "face.mesh", meshfile::EncodeMesh(TrackerMesh()), error));
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(true));
    rt.Get<detection_sources::DesktopSources>().file = [this] { return source; };
    rt.Get<detection_sources::videodecet>().ChooseSource(rt);
    core::SetFlag("_PLATFORM_WINDOWS", value::Value::boolean(false));
    rt.Get<host::BridgeModule>().Register(bridge);
    feed = &rt.Get<mlservice::ServiceFeed>();
    feed->For(emoji::kIrisType).run = {emoji::testing::IrisPoints(), std::nullopt};
    feed->For(emoji::kTongueType).run = {mlservice::Points{{0.75f, 0.0f}}, std::nullopt};
    if (!rt.Get<render::RenderQueue>().Initialized()) {
      entryCamera = std::make_shared<render::CameraNode>();
      entryCamera->CreateRealCameraProjection(0.01f, 20.0f);
      rt.Get<render::RenderQueue>().Initialize(entryCamera);
      rt.Get<render::RenderQueue>().Activate("Output");
    }
    SetFace(true);
  }

  // One face of the template's landmarks (moved by `shift` pixels), or none.
  void SetFace(bool face, maths::vector2 shift = maths::vector2(0.0f)) {
    const sticker::facedefined::FaceTemplate& t = sticker::facedefined::Template();
    source->size = detection_sources::FrameSize(static_cast<float>(t.cavasSize.width),
                                                static_cast<float>(t.cavasSize.height));
    source->frame = tamrixcore::MakeConstStream(4, 4, tamrixcore::PF_R8G8B8A8, 128);
    source->faces.clear();
    source->points = detection_sources::PixelPoints{};
    if (!face) return;
    for (std::size_t k = 0; k < 106; ++k) {
      const sticker::facedefined::Point p = sticker::facedefined::PointAt(t.faceTexPoints, k);
      source->points->push_back(
          {static_cast<float>(p.x + sticker::facedefined::faceTexPointsOffset.x) + shift.x,
           static_cast<float>(p.y + sticker::facedefined::faceTexPointsOffset.y) + shift.y});
    }
    source->faces.push_back(emoji::testing::Face(*source->points, {0.0f, 0.0f, 0.0f}, *source->size));
  }

  // A configuration file in the package folder: `tracking` and `face` with the extra root keys and
  // face keys (JSON texts of "key": value pairs).
  std::string Config(const std::string& rootExtra = "", const std::string& faceExtra = "",
                     bool perspective = true) const {
    const std::string face = R"({"mesh": "face.mesh", "render": ")" + std::string(kMaterial) + "\"" +
                             (faceExtra.empty() ? "" : ", " + faceExtra) + "}";
    const std::string tracking =
        std::string(R"({"use_persp": )") + (perspective ? "true" : "false") +
        R"(, "config": "bilinear.json", "bin": "bilinear.bin", "global": "global.json",
                                 "rigid_prior": "rigid.bin"})";
    return folder.Write("facemesh.json", R"({"tracking": )" + tracking + R"(, "face": )" + face +
                                             (rootExtra.empty() ? "" : ", " + rootExtra) + "}");
  }

  facemesh& Module() { return runtime::Current().Get<facemesh>(); }
  facetracking& Loaded() {
    EXPECT_TRUE(Module().tracking);
    return *Module().tracking;
  }
  tamrixcore::IMaterialSystem& Materials() {
    return runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  }
  // The global value under a uniform name, or none.
  const value::Value* Global(const char* name) {
    return Materials().GetGlobalParameter(Materials().NewParameterSlot(tamrixcore::UNIFORM, name));
  }

  glimmora::testing::TempDir folder;
  std::shared_ptr<render::CameraNode> entryCamera;
  std::shared_ptr<emoji::testing::FrameSource> source = std::make_shared<emoji::testing::FrameSource>();
  std::shared_ptr<host::RecordingDovrapp> bridge = std::make_shared<host::RecordingDovrapp>();
  mlservice::ServiceFeed* feed = nullptr;
};

}  // namespace glimmora::avatar::heads::testing
