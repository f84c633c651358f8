#pragma once
// Host faces for the face-lift tests: the recorded face of examples/recordings/face-walk (its first
// frame, in the pixels of a 720 x 1280 camera picture) in the host's 215-number layout.
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "detection_sources/base_video_detect.h"

namespace glimmora::camera::entry_testing {

// The recorded face's 106 landmarks in pixels, x then y.
inline std::vector<double> RecordedFace() {
  std::ifstream in(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt");
  std::string line;
  std::getline(in, line);
  std::istringstream numbers(line);
  double count = 0;
  numbers >> count;
  std::vector<double> pixels(212);
  for (double& v : pixels) numbers >> v;
  return pixels;
}

// One face of a host frame: the recorded landmarks moved by (dx, dy) pixels, then pitch 0, roll 0
// and the yaw (the pitch when given).
inline detection_sources::NumberList HostFace(double dx = 0, double dy = 0, double yaw = 0,
                                              double pitch = 0) {
  std::vector<double> pixels = RecordedFace();
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] += i % 2 == 0 ? dx : dy;
  detection_sources::NumberList face(pixels.begin(), pixels.end());
  face.insert(face.end(), {pitch, 0.0, yaw});
  return face;
}

inline detection_sources::NumberList Faces(std::initializer_list<detection_sources::NumberList> faces) {
  detection_sources::NumberList all;
  for (const auto& face : faces) all.insert(all.end(), face.begin(), face.end());
  return all;
}

}  // namespace glimmora::camera::entry_testing
