#pragma once
// FaceData: one face of a frame as a face tracker takes it, gathered from the recognition
// component's results by the behaviours that feed a tracker (the face image behaviour, the tracking
// behaviour).
#include <vector>

#include "maths/maths.h"

namespace glimmora::engine::components {

struct FaceData {
  bool useAdv = false;
  std::vector<float> landmarks;   // 480: x and y of 240 points
  std::vector<float> visibility;  // 106
  maths::vector3 euler{0.0f};     // pitch, yaw, roll in degrees
  float tongue = 0.0f;
  maths::vector2 leftEye{0.0f}, rightEye{0.0f};
};

}  // namespace glimmora::engine::components
