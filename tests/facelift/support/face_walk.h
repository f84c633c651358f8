#pragma once
// The recorded face of examples/recordings/face-walk for the face lifts' pixel tests: rendering its
// frames through `glimmora render` at 360 x 640, its landmarks and pose per frame, the skin edge of
// the drawn face on a row, and a marked picture of the face enlarged, with its point file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "facelift/landmarks.h"
#include "marked_picture.h"
#include "platform/gpu/image.h"

namespace glimmora::facelift::testing {

inline constexpr int kWalkWidth = 360, kWalkHeight = 640;
// Recorded points are pixels of a 720 x 1280 camera picture, whatever the frames' size.
inline constexpr double kPointWidth = 720, kPointHeight = 1280;
inline const std::string kFaceWalk = std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk";

// Renders frames with their point file through the host entries at 360 x 640; fails the test when
// the host does.
inline void RenderFrames(const std::string& frames, const std::string& points, const std::string& out,
                         const std::string& execs) {
  const std::string command = std::string("'") + GLIMMORA_HOST + "' render --frames '" + frames +
                              "' --points '" + points + "' --size 360x640 --out '" + out + "' " + execs +
                              " >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
}

// Renders the recording's frames.
inline void RenderFaceWalk(const std::string& out, const std::string& execs) {
  RenderFrames(kFaceWalk + "/frames", kFaceWalk + "/point.txt", out, execs);
}

inline gpu::Image LoadFrame(const std::string& path) {
  std::optional<gpu::Image> image = gpu::LoadImageFile(path);
  EXPECT_TRUE(image) << path;
  return image ? *image : gpu::MakeImage(1, 1, 4, 0);
}

struct RecordedFrame {
  std::vector<Point> landmarks;  // relative
  float pitch = 0, roll = 0, yaw = 0;
};

// Frame n (from 1) of the recording: its landmarks in relative coordinates and its pose.
inline RecordedFrame RecordedFaceFrame(int frame) {
  std::ifstream in(kFaceWalk + "/point.txt");
  std::string line;
  for (int i = 0; i < frame; ++i) std::getline(in, line);
  std::istringstream numbers(line);
  double lead = 0;
  numbers >> lead;
  RecordedFrame recorded;
  recorded.landmarks.resize(kLandmarkCount);
  for (Point& p : recorded.landmarks) {
    double x = 0, y = 0;
    numbers >> x >> y;
    p = Point(static_cast<float>(x / kPointWidth * 2 - 1), static_cast<float>(1 - y / kPointHeight * 2));
  }
  numbers >> recorded.pitch >> recorded.roll >> recorded.yaw;
  return recorded;
}

// A relative point on the 360 x 640 output, in pixels (y down).
inline Point ToOutput(const Point& relative) {
  return {(relative.x + 1) * 0.5f * kWalkWidth, (1 - relative.y) * 0.5f * kWalkHeight};
}

// Point pixels to relative coordinates and back.
inline Point ToRelative(const Point& pixel) {
  return {static_cast<float>(pixel.x / kPointWidth * 2 - 1),
          static_cast<float>(1 - pixel.y / kPointHeight * 2)};
}
inline Point ToPointPixels(const Point& relative) {
  return {static_cast<float>((relative.x + 1) * 0.5 * kPointWidth),
          static_cast<float>((1 - relative.y) * 0.5 * kPointHeight)};
}

// The recorded face of frame 1 at twice its size round the camera picture's centre, in point pixels:
// a face large enough for a warp's moves to show on marks.
inline std::vector<Point> EnlargedRecordedFace() {
  std::vector<Point> pixels;
  for (const Point& q : RecordedFaceFrame(1).landmarks) pixels.push_back(ToPointPixels(q));
  Point centre(0.0f, 0.0f);
  for (const Point& q : pixels) centre += q / static_cast<float>(pixels.size());
  for (Point& q : pixels) q = Point(kPointWidth / 2, kPointHeight / 2) + 2.0f * (q - centre);
  return pixels;
}

// Writes `dir`/frames/frame01.png, a marked picture with a mark on each landmark of `ids` of the face
// `pixels` (point pixels), and `dir`/point.txt, one frame of that face head-on. Answers the marks, in
// output pixels.
inline std::vector<Point> WriteMarkedFace(const std::filesystem::path& dir, const std::vector<Point>& pixels,
                                          std::span<const int> ids) {
  std::vector<Point> marks;
  for (int id : ids) marks.push_back(ToOutput(ToRelative(pixels[static_cast<std::size_t>(id)])));
  std::filesystem::create_directories(dir / "frames");
  EXPECT_TRUE(gpu::WritePng(dir / "frames/frame01.png", MarkedPicture(kWalkWidth, kWalkHeight, marks)));
  std::ostringstream line;
  line << "1";
  for (const Point& q : pixels) line << " " << q.x << " " << q.y;
  line << " 0 0 0 0 0 720 1280 0 -1 0 0 0 0 0 0\n";
  std::ofstream(dir / "point.txt") << line.str();
  return marks;
}

// How far a pixel is from the backdrop towards the skin colour (236, 196, 160), 0 to 1.
inline double Skinness(const std::uint8_t* pixel, const std::uint8_t* backdrop) {
  static constexpr std::array<double, 3> kSkin{236, 196, 160};
  double along = 0, length = 0;
  for (int c = 0; c < 3; ++c) {
    const double axis = kSkin[c] - backdrop[c];
    along += (pixel[c] - backdrop[c]) * axis;
    length += axis * axis;
  }
  return length > 0 ? along / length : 0;
}

// Where the skin edge crosses row y, scanning from x0 towards the face (step +1 or -1): the
// sub-pixel position where the skin share passes one half.
inline std::optional<double> EdgeOnRow(const gpu::Image& image, int y, int x0, int step) {
  const std::uint8_t* backdrop = image.at(x0, y);
  double previous = 0;
  for (int x = x0; x >= 0 && x < image.width; x += step) {
    const double share = Skinness(image.at(x, y), backdrop);
    if (share >= 0.5) {
      const double t = (0.5 - previous) / (share - previous);
      return (x - step) + 0.5 + step * t;
    }
    previous = share;
  }
  return std::nullopt;
}

}  // namespace glimmora::facelift::testing
