// examples/facemesh rendered over examples/recordings/face-walk: the mask's painted nose tip (a bright
// green ellipse in the middle of mask.png, tools/authoring/facemesh_package.py) is drawn on the
// recorded nose landmark (46, from 0) of every frame, halved from the point file's 720 x 1280 pixels to
// the view's 360 x 640. The package's mesh is the tracker's face mesh, vertex for vertex.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "behaviors/support/host_render.h"
#include "detection/face_mesh/face_mesh.h"
#include "platform/meshfile/mesh_file.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr double kToView = kOutputWidth / 720.0;  // the point file's pixels to the view's
constexpr int kNoseLandmark = 46;                 // from 0
constexpr int kSearch = 30;                       // view pixels about the landmark searched for the tip

// Landmark 46 of the first person of every line of the point file, in view pixels.
std::vector<glm::dvec2> RecordedNoses(const std::string& file) {
  std::ifstream in(file);
  std::vector<glm::dvec2> noses;
  for (std::string line; std::getline(in, line);) {
    std::istringstream numbers(line);
    std::vector<double> n;
    for (double x; numbers >> x;) n.push_back(x);
    if (n.size() < 213) continue;
    noses.emplace_back(n[1 + 2 * kNoseLandmark] * kToView, n[2 + 2 * kNoseLandmark] * kToView);
  }
  return noses;
}

// The painted tip's colour: bright green, little red or blue (the recording holds no such green).
bool NoseTip(const std::uint8_t* c) {
  return c[1] > 170 && c[0] < 110 && c[2] < 140 && c[1] > c[0] + 80 && c[1] > c[2] + 60;
}

TEST(FacemeshExample, ThePaintedNoseTipLiesOnTheRecordedNoseInEveryFrame) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face mesh example's pixels are");
  glimmora::testing::TempDir dir;
  const std::string recording = kExamples + "/recordings/face-walk";
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/facemesh", recording, dir / "out"));
  const std::vector<gpu::Image> frames = RenderedFrames(dir / "out");
  const std::vector<glm::dvec2> noses = RecordedNoses(recording + "/point.txt");
  ASSERT_EQ(frames.size(), 12u);
  ASSERT_EQ(noses.size(), frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const gpu::Image& frame = frames[i];
    glm::dvec2 sum(0.0);
    int count = 0, outside = 0;
    for (int y = 0; y < frame.height; ++y)
      for (int x = 0; x < frame.width; ++x) {
        if (!NoseTip(frame.at(x, y))) continue;
        const glm::dvec2 centre(x + 0.5, y + 0.5);
        if (glm::distance(centre, noses[i]) > kSearch) {
          ++outside;
          continue;
        }
        sum += centre;
        ++count;
      }
    ASSERT_GE(count, 12) << "the tip is drawn";
    EXPECT_EQ(outside, 0) << "nothing else is painted in the tip's colour";
    EXPECT_LT(glm::distance(sum / static_cast<double>(count), noses[i]), 3.0)
        << "tip at " << sum.x / count << ", " << sum.y / count << "; nose landmark at " << noses[i].x << ", "
        << noses[i].y;
  }
}

TEST(FacemeshExample, ThePackagesMeshIsTheTrackersFaceMesh) {
  std::string error;
  const std::optional<meshfile::Mesh> mesh =
      meshfile::ReadMeshFile(kExamples + "/facemesh/mesh/facemesh.mesh", error);
  ASSERT_TRUE(mesh) << error;
  const meshfile::Stream* positions = mesh->Find(meshfile::kPosition);
  ASSERT_NE(positions, nullptr);
  ASSERT_EQ(positions->components, 3);
  const std::vector<pnp::Point3> tracked = detection::FaceMeshVertices();
  ASSERT_EQ(mesh->VertexCount(), tracked.size());
  for (std::size_t v = 0; v < tracked.size(); ++v)
    for (int c = 0; c < 3; ++c)
      ASSERT_NEAR(positions->data[v * 3 + static_cast<std::size_t>(c)], tracked[v][c], 1e-6)
          << "vertex " << v + 1 << ", component " << c;
  ASSERT_NE(mesh->Find(meshfile::kTexcoord0), nullptr) << "the mask has texture coordinates";
  EXPECT_FALSE(mesh->indices.empty());
}

}  // namespace
}  // namespace glimmora::behaviors::testing
