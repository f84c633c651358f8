#pragma once
// The test face of the face-lift tests (tests/data/facelift/face.json, written by
// tools/authoring/face_fixture.py): 106 landmarks, 134 extra points and 23 forehead points in pixels
// of a 480 x 640 frame, and the head pose. Tests take its points in relative coordinates, in any of
// the four layouts of a landmark list.
#include <optional>
#include <string>
#include <vector>

#include "facelift/landmarks.h"
#include "maths/maths.h"

namespace glimmora::facelift::testing {

struct FaceFixture {
  int width = 0, height = 0;
  std::vector<Point> landmarks, extra, forehead;  // pixels, x to the right, y down
  float pitch = 0.0f, roll = 0.0f, yaw = 0.0f;    // degrees

  float aspect_ratio() const { return static_cast<float>(height) / static_cast<float>(width); }
  Point ToRelative(const Point& pixel) const;
  Point ToPixel(const Point& relative) const;
  // The points of a landmark list of the layout, relative.
  LandmarkList Keypoints(LandmarkLayout layout = LandmarkLayout::Face) const;
};

// The committed test face; fails the calling test (and answers nothing) when it cannot be read.
std::optional<FaceFixture> LoadTestFace();
std::string TestFacePath();

}  // namespace glimmora::facelift::testing
