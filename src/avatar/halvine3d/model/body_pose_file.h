#pragma once
// Body pose files: recorded body detections, one record per frame, that the avatar test pages and
// tests replay in place of a live pose estimator. A text file, read line by line:
//
//   # a comment (also after the values)
//   frame 0
//   joints x1 y1 z1 ... x14 y14 z14     the 14 pose points in millimetres, the camera's axes
//   root x y z                          optional: the root point, millimetres
//   points2d u1 v1 ... u14 v14          optional: the points in the picture, pixels
//   scores s1 ... s14                   optional: the detector's confidence of each point
//   frame 1
//   ...
//
// Frame numbers are whole, not negative and increase from record to record; every record has its
// `joints` line; a key given twice in a record, a line of the wrong count or a value that is not a
// finite number refuses the whole file with the line named.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"

namespace glimmora::avatar::halvine3d {

struct BodyPoseRecord {
  int frame = 0;
  std::array<maths::vector3, 14> joints{};
  std::optional<maths::vector3> root;
  std::optional<std::array<maths::vector2, 14>> points2d;
  std::optional<std::array<float, 14>> scores;
};

// The records of a file's text; none with `error` set for a text that breaks the format.
std::optional<std::vector<BodyPoseRecord>> ParseBodyPoses(const std::string& text, std::string& error);
// The same for a file; none with `error` for a file that cannot be read.
std::optional<std::vector<BodyPoseRecord>> ReadBodyPoseFile(const std::string& path, std::string& error);

// The joints in the avatar's world frame (y up, metres): millimetres to metres with y and z negated.
std::vector<maths::vector3> AvatarPoints(const BodyPoseRecord& record);

}  // namespace glimmora::avatar::halvine3d
