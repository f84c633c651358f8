// examples/faceliquify rendered over examples/recordings/face-walk beside the recording rendered without a
// package (the camera picture as drawn). The lens centres come from the recording's landmarks through
// the template geometry's formulas, worked out here: the eye lens at the plane point (-0.5, 0) and its
// mirror (0.5, 0), the chin lens at the weights (0.25, 0.5, 0.25) of landmarks 15, 16, 17. A lens keeps
// its centre: the output there is the picture there. Halfway to the rim along the lens's direction, the
// output shows the picture at the distance the documented fall-off gives: a distance s inside the
// ellipse of semi-axis A along the direction samples s / (1 + (k - 1) w), w = (1 - (s / A)^2)^2.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include "behaviors/support/host_render.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::behaviors::testing {
namespace {

constexpr double kToView = kOutputWidth / 720.0;  // the point file's pixels to the view's
// The example's lenses (tools/authoring/faceliquify_package.py).
constexpr double kEyeCoefX = 0.7, kEyeIntensity = 1.3;
constexpr double kChinCoefX = 1.0, kChinIntensity = 0.8;

using Landmarks = std::vector<glm::dvec2>;

std::vector<Landmarks> ReadFaces(const std::string& file) {
  std::ifstream in(file);
  std::vector<Landmarks> frames;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream numbers(line);
    std::vector<double> n;
    for (double x; numbers >> x;) n.push_back(x);
    Landmarks face;
    for (int k = 0; k < 106 && n.size() > 213; ++k)
      face.emplace_back(n[static_cast<std::size_t>(1 + 2 * k)] * kToView,
                        n[static_cast<std::size_t>(2 + 2 * k)] * kToView);
    frames.push_back(face);
  }
  return frames;
}

// The picture's colour at a point of the view (pixel centres at half steps), bilinear.
glm::dvec3 Sample(const gpu::Image& image, const glm::dvec2& p) {
  const double x = p.x - 0.5, y = p.y - 0.5;
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  glm::dvec3 sum(0.0);
  for (int dy = 0; dy <= 1; ++dy)
    for (int dx = 0; dx <= 1; ++dx) {
      const int px = std::clamp(x0 + dx, 0, image.width - 1), py = std::clamp(y0 + dy, 0, image.height - 1);
      const std::uint8_t* c = image.at(px, py);
      sum += (dx ? fx : 1 - fx) * (dy ? fy : 1 - fy) * glm::dvec3(c[0], c[1], c[2]);
    }
  return sum;
}

double Difference(const glm::dvec3& a, const glm::dvec3& b) {
  return std::max({std::fabs(a.x - b.x), std::fabs(a.y - b.y), std::fabs(a.z - b.z)});
}

struct Lens {
  const char* name;
  glm::dvec2 centre;
  glm::dvec2 along;  // unit, in view pixels
  double semiAxis;   // along it, pixels
  double intensity;
};

TEST(FaceLiquifyExample, EachLensKeepsItsCentreAndStretchesByTheFallOff) {
  GLIMMORA_SKIP_WITHOUT_GPU(glimmora::testing::SharedDeviceIfAny(), "the face liquify example's pixels are");
  glimmora::testing::TempDir dir;
  const std::string recording = kExamples + "/recordings/face-walk";
  ASSERT_NO_FATAL_FAILURE(RenderPackage(kExamples + "/faceliquify", recording, dir / "out"));
  ASSERT_NO_FATAL_FAILURE(RenderRecording(recording, dir / "picture"));
  const std::vector<gpu::Image> out = RenderedFrames(dir / "out"), picture = RenderedFrames(dir / "picture");
  const std::vector<Landmarks> faces = ReadFaces(recording + "/point.txt");
  ASSERT_EQ(out.size(), 12u);
  ASSERT_EQ(picture.size(), 12u);
  int warped = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    const Landmarks& L = faces[i];
    ASSERT_EQ(L.size(), 106u);
    const glm::dvec2 dx = L[77] - L[74];
    const glm::dvec2 along = dx / glm::length(dx);
    const glm::dvec2 between = L[43];
    const double lengthX = (glm::length(L[55] - L[58]) + glm::length(L[52] - L[61])) / 2;
    const std::vector<Lens> lenses = {
        {"left eye", between - 0.5 * dx, along, lengthX * kEyeCoefX, kEyeIntensity},
        {"right eye (mirror)", between + 0.5 * dx, along, lengthX * kEyeCoefX, kEyeIntensity},
        {"chin", 0.25 * L[15] + 0.5 * L[16] + 0.25 * L[17], along, lengthX * kChinCoefX, kChinIntensity}};
    for (const Lens& lens : lenses) {
      SCOPED_TRACE(lens.name);
      EXPECT_LT(Difference(Sample(out[i], lens.centre), Sample(picture[i], lens.centre)), 10.0)
          << "the centre stays";
      const double w = (1 - 0.25) * (1 - 0.25);
      for (const double side : {-1.0, 1.0}) {
        const double s = 0.5 * lens.semiAxis;
        const glm::dvec2 shown = lens.centre + side * s * lens.along;
        const glm::dvec2 sampled = lens.centre + side * s / (1 + (lens.intensity - 1) * w) * lens.along;
        const glm::dvec3 got = Sample(out[i], shown);
        EXPECT_LT(Difference(got, Sample(picture[i], sampled)), 12.0) << "halfway to the rim, side " << side;
        if (Difference(got, Sample(picture[i], shown)) > 12.0) ++warped;
      }
    }
  }
  EXPECT_GT(warped, 6) << "the lenses move what they show";
}

}  // namespace
}  // namespace glimmora::behaviors::testing
