// The example big-mouth package through `glimmora render` over face-talk, against the same frames
// rendered with no package. The crop's angle, centre and scale are predicted from the recording's
// landmarks (relative screen coordinates of the 720 x 1280 record) by the crop's formulas: the
// opening angle at K97 and K99 between K98 and K102 (π as 3.1415926), blended 70/30 with the stored
// angle within 5 degrees after the first frame, times cos(yaw); the centre the mean of K84..K95,
// blended 70/30 within 0.02 of the stored one (first compared with (0, 0)); s = max(0.036 × angle, 1).
// Well inside the mouth the output at distance d from the centre shows the input from d / s.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gpu/image.h"
#include "testing/gpu_device.h"
#include "testing/temp_dir.h"

namespace glimmora::host {
namespace {

using Colour = std::array<double, 3>;

const std::string kFaceTalk = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-talk";
constexpr double kRecordW = 720, kRecordH = 1280, kViewW = 360, kViewH = 640;
constexpr double kPi = 3.1415926;

struct Point {
  double x = 0, y = 0;
};

struct FaceLine {
  std::vector<Point> landmarks;  // relative: x right, y up, -1 to 1
  double yaw = 0;
};

std::vector<FaceLine> ReadFaces(const std::string& file) {
  std::ifstream in(file);
  std::vector<FaceLine> faces;
  for (std::string line; std::getline(in, line);) {
    std::istringstream values(line);
    double lead = 0;
    values >> lead;
    FaceLine face;
    for (int k = 0; k < 106; ++k) {
      double x = 0, y = 0;
      values >> x >> y;
      face.landmarks.push_back({x / kRecordW * 2 - 1, 1 - y / kRecordH * 2});
    }
    double pitch = 0, roll = 0;
    values >> pitch >> roll >> face.yaw;
    faces.push_back(std::move(face));
  }
  return faces;
}

double AngleAt(const Point& v, const Point& a, const Point& b) {
  const double ux = a.x - v.x, uy = a.y - v.y, wx = b.x - v.x, wy = b.y - v.y;
  const double lengths = std::hypot(ux, uy) * std::hypot(wx, wy);
  if (lengths < 0.0000001) return 0;
  return std::acos(std::clamp((ux * wx + uy * wy) / lengths, -1.0, 1.0)) * 180 / kPi;
}

struct Crop {
  Point centre;  // relative
  double scale = 1;
  // In view pixels: the outline landmarks drawn 0.9 of the way out from the centre, where the crop
  // (its fan extended by 1.25 and faded out beyond the landmarks) is opaque.
  std::vector<Point> inside;
};

// The crop of every frame, from the first on (the person target is shown from the first frame).
std::vector<Crop> PredictCrops(const std::vector<FaceLine>& faces) {
  std::vector<Crop> crops;
  double storedAngle = 0;
  Point stored;
  bool first = true;
  for (const FaceLine& face : faces) {
    const auto& k = face.landmarks;
    double angle = (AngleAt(k[97], k[98], k[102]) + AngleAt(k[99], k[98], k[102])) / 2;
    if (!first && std::abs(angle - storedAngle) < 5) angle = 0.7 * angle + 0.3 * storedAngle;
    storedAngle = angle;
    first = false;
    angle *= std::cos(face.yaw * kPi / 180);
    Point c;
    for (int i = 84; i <= 95; ++i) c = {c.x + k[i].x / 12, c.y + k[i].y / 12};
    if (std::hypot(c.x - stored.x, c.y - stored.y) < 0.02)
      c = {0.7 * c.x + 0.3 * stored.x, 0.7 * c.y + 0.3 * stored.y};
    stored = c;
    Crop crop{c, std::max(0.036 * angle, 1.0), {}};
    for (int i = 84; i <= 95; ++i)
      crop.inside.push_back(
          {((c.x + 0.9 * (k[i].x - c.x)) + 1) / 2 * kViewW, (1 - (c.y + 0.9 * (k[i].y - c.y))) / 2 * kViewH});
    crops.push_back(crop);
  }
  return crops;
}

bool Inside(const std::vector<Point>& polygon, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Point &a = polygon[i], &b = polygon[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

Point ToView(const Point& relative) {
  return {(relative.x + 1) / 2 * kViewW, (1 - relative.y) / 2 * kViewH};
}

// The picture at a point of the view (pixel centres at half pixels), between its four nearest pixels.
Colour Bilinear(const gpu::Image& image, double x, double y) {
  const double fx = std::clamp(x - 0.5, 0.0, image.width - 1.0),
               fy = std::clamp(y - 0.5, 0.0, image.height - 1.0);
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const int x1 = std::min(x0 + 1, image.width - 1), y1 = std::min(y0 + 1, image.height - 1);
  const double ax = fx - x0, ay = fy - y0;
  Colour out;
  for (int c = 0; c < 3; ++c)
    out[c] = (image.at(x0, y0)[c] * (1 - ax) + image.at(x1, y0)[c] * ax) * (1 - ay) +
             (image.at(x0, y1)[c] * (1 - ax) + image.at(x1, y1)[c] * ax) * ay;
  return out;
}

int RunRender(const std::string& args) {
  const int status =
      std::system(("'" + std::string(GLIMMORA_HOST) + "' render " + args + " >/dev/null 2>&1").c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string FrameName(std::size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "frame%02zu.png", index + 1);
  return name;
}

TEST(BigMouthRender, TheCropLeavesAClosedMouthAsItIsAndMagnifiesAnOpenOneByItsAngle) {
  GLIMMORA_SKIP_WITHOUT_GPU(testing::SharedDeviceIfAny(), "the example");
  testing::TempDir dir;
  const std::string frames =
      "--frames '" + kFaceTalk + "/frames' --points '" + kFaceTalk + "/point.txt' --size 360x640";
  ASSERT_EQ(RunRender(frames + " --out '" + (dir / "plain") + "'"), 0);
  ASSERT_EQ(RunRender("--package '" + std::string(GLIMMORA_EXAMPLES_DIR) + "/bigmouth' " + frames +
                      " --out '" + (dir / "out") + "'"),
            0);
  const std::vector<Crop> crops = PredictCrops(ReadFaces(kFaceTalk + "/point.txt"));
  ASSERT_GE(crops.size(), 20u);
  std::size_t widest = 0;
  for (std::size_t i = 0; i < crops.size(); ++i)
    if (crops[i].scale > crops[widest].scale) widest = i;
  ASSERT_EQ(crops[0].scale, 1.0) << "the recording starts with its mouth shut";
  ASSERT_GT(crops[widest].scale, 1.2) << "and opens it wide";

  for (std::size_t index : {std::size_t{0}, widest}) {
    SCOPED_TRACE(FrameName(index));
    const auto out = gpu::LoadImageFile(dir / ("out/" + FrameName(index)));
    const auto under = gpu::LoadImageFile(dir / ("plain/" + FrameName(index)));
    ASSERT_TRUE(out && under);
    const Crop& crop = crops[index];
    const Point centre = ToView(crop.centre);
    int checked = 0, wrong = 0, moved = 0;
    for (int y = 0; y < out->height; ++y)
      for (int x = 0; x < out->width; ++x) {
        const double mx = x + 0.5, my = y + 0.5;
        if (!Inside(crop.inside, mx, my)) continue;
        const auto from = [&](double px, double py) {
          return Bilinear(*under, centre.x + (px - centre.x) / crop.scale,
                          centre.y + (py - centre.y) / crop.scale);
        };
        const Colour expected = from(mx, my);
        if (std::abs(expected[0] - under->at(x, y)[0]) + std::abs(expected[1] - under->at(x, y)[1]) > 30)
          ++moved;
        // Hard edges may land a pixel apart: a pixel holds within the colours predicted a pixel round it.
        Colour low = expected, high = expected;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const Colour near = from(mx + dx, my + dy);
            for (int c = 0; c < 3; ++c) {
              low[c] = std::min(low[c], near[c]);
              high[c] = std::max(high[c], near[c]);
            }
          }
        ++checked;
        for (int c = 0; c < 3; ++c)
          if (out->at(x, y)[c] < low[c] - 6 || out->at(x, y)[c] > high[c] + 6) {
            ++wrong;
            break;
          }
      }
    EXPECT_GT(checked, 100);
    EXPECT_LE(wrong, checked / 100) << "of " << checked << " pixels";
    if (index == widest) {
      EXPECT_GT(moved, checked / 10) << "the open mouth is magnified";
    }
  }
  // A shut mouth changes nothing anywhere: the crop samples the picture where it lies.
  const auto out = gpu::LoadImageFile(dir / ("out/" + FrameName(0)));
  const auto under = gpu::LoadImageFile(dir / ("plain/" + FrameName(0)));
  ASSERT_TRUE(out && under);
  int differ = 0;
  for (int y = 0; y < out->height; ++y)
    for (int x = 0; x < out->width; ++x)
      for (int c = 0; c < 3; ++c)
        if (std::abs(static_cast<int>(out->at(x, y)[c]) - under->at(x, y)[c]) > 3) ++differ;
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace glimmora::host
