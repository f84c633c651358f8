/*
 * Supplies tests of the driver with faces and with the callbacks it takes its input from. Landmark
 * lists, read from the recording or moved by Placed, become records through FaceRecord, which a
 * test puts into `faces`. The callbacks look at the struct's fields at each call, so a change
 * between frames is seen without building the services again.
 */
#include "single_pass_frames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "detection/pointfile/point_line.h"
#include "runtime/runtime.h"

namespace glimmora::facelift::testing {

std::shared_ptr<detection::faceinfo> FaceRecord(const LandmarkList& keypoints, const LandmarkList& extra,
                                                std::optional<maths::vector3> pitchRollYaw) {
  auto face = std::make_shared<detection::faceinfo>(detection::FrameSize(480.0f, 640.0f),
                                                    runtime::Current().Get<detection::FaceFrameSize>());
  face->Keypoint = keypoints;
  face->ExtraKeypoint = extra;
  face->picthrollyaw = pitchRollYaw;
  return face;
}

// The index counts non-empty lines only, and the lines before it are passed over unparsed. A parse
// error or an index past the end fails the running test; the latter also gives an empty list.
std::vector<LandmarkList> FaceWalkLandmarks(std::size_t index) {
  // The point file's pixels belong to the 720 x 1280 frame of the recording.
  std::ifstream in(std::string(GLIMMORA_EXAMPLES_DIR) + "/recordings/face-walk/point.txt");
  std::size_t line_number = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    if (line_number++ != index) continue;
    detection::pointfile::ActionLine parsed = detection::pointfile::ParseActionLine(line, {720.0f, 1280.0f});
    EXPECT_FALSE(parsed.error) << *parsed.error;
    detection::ReceiveFaces(parsed.faces, runtime::Current().Get<detection::FaceFrameSize>());
    std::vector<LandmarkList> faces;
    for (const auto& face : parsed.faces) faces.push_back(face->Keypoint);
    return faces;
  }
  ADD_FAILURE() << "the recording has no frame " << index;
  return {};
}

LandmarkList Placed(const LandmarkList& points, const Point& from, float scale, const Point& to) {
  LandmarkList placed;
  // `from` itself lands on `to`; with scale 2, a point 0.1 to the right of `from` ends 0.2 to the
  // right of `to`.
  for (const Point& p : points) placed.push_back(to + scale * (p - from));
  return placed;
}

SinglePassServices SinglePassFrames::Services() {
  SinglePassServices services;
  // The callbacks hold `this`, so the struct must outlive them and stay at its address.
  services.resolution = [this] { return resolution; };
  services.faces = [this]() -> const detection::FaceList& { return faces; };
  services.pushLandmarks = [this] {
    std::vector<LandmarkList> message;
    // A null record adds an empty list, which keeps each position in the message equal to the
    // face's index.
    for (const auto& face : faces) message.push_back(face ? face->Keypoint : LandmarkList{});
    messages.push_back(std::move(message));
  };
  services.makeupList = [this] { return makeupList; };
  return services;
}

}  // namespace glimmora::facelift::testing
