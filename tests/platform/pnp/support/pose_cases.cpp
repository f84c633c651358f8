/*
 * Builds the synthetic views that the pose tests solve: point models in metres, one set of
 * intrinsics, named poses, and the pixels those poses give. PoseOf turns a case in degrees into a
 * camera pose, and Pixels projects a model through it with repeatable noise, so a test knows the
 * true answer beforehand.
 */
#include "platform/pnp/support/pose_cases.h"

#include <cmath>
#include <numbers>

#include "platform/pnp/camera_space.h"
#include "platform/pnp/yaw_pitch_roll.h"

namespace glimmora::pnp::testing {
namespace {

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

}  // namespace

Points3 HeadModel() {
  return {{-0.04175, 0.04588, 0.02506}, {-0.01688, 0.0449, 0.03133}, {0.04174, 0.04588, 0.02506},
          {0.01688, 0.0449, 0.03133},   {0.0, 0.017, 0.0633},        {0.0, -0.05148, 0.04432}};
}

Points3 DenseFaceModel() {
  // A spiral over the cap of the ellipsoid that faces +z, out to 70 degrees from its axis.
  Points3 points;
  // The golden angle, about 2.4 radians; turning by it at each step keeps neighbouring points from
  // lining up in rows.
  const double golden = std::numbers::pi * (3.0 - std::sqrt(5.0));
  const double capHeight = 1.0 - std::cos(Radians(70.0));
  for (int i = 0; i < 106; ++i) {
    // Equal steps in z cover equal areas of the unit sphere, so the points spread evenly. The half
    // step keeps them off both ends: z runs from about 0.997 down to 0.345.
    const double z = 1.0 - capHeight * (i + 0.5) / 106.0;
    const double r = std::sqrt(1.0 - z * z);
    const double a = golden * i;
    points.emplace_back(0.075 * r * std::cos(a), 0.1 * r * std::sin(a), 0.09 * z - 0.03);
  }
  return points;
}

Intrinsics ViewIntrinsics() {
  return {1280.0, 1280.0, 640.0, 360.0};
}

std::vector<PoseCase> KnownPoses() {
  return {
      {"Frontal", 0, 0, 0, {0.0, 0.0, -0.5}},
      {"Yaw30", 30, 0, 0, {0.05, 0.02, -0.45}},
      {"YawMinus45", -45, 0, 10, {-0.06, 0.0, -0.5}},
      {"Yaw60", 60, 0, 0, {0.0, -0.03, -0.55}},
      {"YawMinus60", -60, 10, -5, {0.04, 0.05, -0.6}},
      {"Pitch30", 0, 30, 0, {0.0, 0.04, -0.5}},
      {"PitchMinus45", 5, -45, 0, {0.02, -0.05, -0.45}},
      {"Pitch60", 0, 60, 0, {-0.03, 0.0, -0.5}},
      {"PitchMinus60", -10, -60, 5, {0.0, 0.0, -0.65}},
      {"Yaw45Pitch45Roll20", 45, 45, 20, {0.08, -0.04, -0.5}},
      {"YawMinus60PitchMinus60", -60, -60, -15, {-0.05, 0.03, -0.6}},
      {"Yaw60Pitch60", 60, 60, 0, {0.0, 0.0, -0.55}},
      {"NearOffCentre", 20, -15, 30, {0.09, -0.05, -0.25}},
      {"Far", -25, 20, -10, {-0.2, 0.1, -1.0}},
  };
}

CameraPose PoseOf(const PoseCase& c) {
  CameraPose pose;
  pose.rotation = YawPitchRoll(Radians(c.yawDeg), Radians(c.pitchDeg), Radians(c.rollDeg));
  pose.position = c.position;
  return pose;
}

Points2 Pixels(const Intrinsics& k, const CameraPose& pose, const Points3& model, double noisePixels) {
  Points2 pixels;
  for (size_t i = 0; i < model.size(); ++i) {
    // Read without a check, so every model point must lie in front of the camera in the pose
    // given.
    Point2 p = *ProjectModelPoint(k, pose, model[i]);
    // The noise has a fixed length and a direction that turns with the index, not a random one, so
    // each run gives the same pixels. With noisePixels at 1, the squared errors of n points sum to
    // n.
    const double turn = 2.399963 * static_cast<double>(i) + 0.7;
    p += noisePixels * Point2(std::cos(turn), std::sin(turn));
    pixels.push_back(p);
  }
  return pixels;
}

double AngleBetweenDeg(const Eigen::Quaterniond& a, const Eigen::Quaterniond& b) {
  return a.angularDistance(b) * 180.0 / std::numbers::pi;
}

}  // namespace glimmora::pnp::testing
