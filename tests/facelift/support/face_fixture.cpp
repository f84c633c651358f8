/*
 * Turns the JSON test face into a FaceFixture and converts points between frame pixels and
 * relative coordinates, which run from -1 to 1 across the frame with y up. LoadTestFace keeps the
 * points in pixels, and Keypoints converts them through ToRelative, so width and height must be
 * set before a conversion.
 */
#include "face_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

namespace glimmora::facelift::testing {
namespace {

std::vector<Point> Points(const nlohmann::json& list) {
  std::vector<Point> points;
  for (const auto& pair : list) points.emplace_back(pair.at(0).get<float>(), pair.at(1).get<float>());
  return points;
}

}  // namespace

std::string TestFacePath() {
  return std::string(GLIMMORA_TEST_DATA) + "/facelift/face.json";
}

// In a 480 x 640 frame the pixel (120, 160) becomes (-0.5, 0.5), and ToPixel takes it back.
Point FaceFixture::ToRelative(const Point& pixel) const {
  return Point(pixel.x / static_cast<float>(width) * 2.0f - 1.0f,
               1.0f - pixel.y / static_cast<float>(height) * 2.0f);
}

Point FaceFixture::ToPixel(const Point& relative) const {
  return Point((relative.x + 1.0f) * 0.5f * static_cast<float>(width),
               (1.0f - relative.y) * 0.5f * static_cast<float>(height));
}

// Extra points go in before forehead points, so the forehead starts at index 106 without the extra
// points and at 240 with them.
LandmarkList FaceFixture::Keypoints(LandmarkLayout layout) const {
  LandmarkList out;
  auto append = [&](const std::vector<Point>& points) {
    for (const Point& p : points) out.push_back(ToRelative(p));
  };
  append(landmarks);
  if (layout == LandmarkLayout::FaceExtra || layout == LandmarkLayout::FaceExtraForehead) append(extra);
  if (layout == LandmarkLayout::FaceForehead || layout == LandmarkLayout::FaceExtraForehead) append(forehead);
  return out;
}

std::optional<FaceFixture> LoadTestFace() {
  std::ifstream file(TestFacePath());
  // A file that did not open reads as empty input, which is a parse error too, so both cases reach
  // the check below. The flag covers parsing alone: a missing key still throws from at().
  const nlohmann::json json = nlohmann::json::parse(file, nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded()) {
    ADD_FAILURE() << "the test face " << TestFacePath() << " cannot be read";
    return std::nullopt;
  }
  FaceFixture face;
  face.width = json.at("width").get<int>();
  face.height = json.at("height").get<int>();
  face.landmarks = Points(json.at("landmarks"));
  face.extra = Points(json.at("extra"));
  face.forehead = Points(json.at("forehead"));
  face.pitch = json.at("pose").at("pitch").get<float>();
  face.roll = json.at("pose").at("roll").get<float>();
  face.yaw = json.at("pose").at("yaw").get<float>();
  // A wrong count fails the test, but the face is still returned.
  EXPECT_EQ(face.landmarks.size(), kLandmarkCount);
  EXPECT_EQ(face.extra.size(), kExtraCount);
  EXPECT_EQ(face.forehead.size(), kForeheadCount);
  return face;
}

}  // namespace glimmora::facelift::testing
