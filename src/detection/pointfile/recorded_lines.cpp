/*
 * Keeps the faces and the actions of each line in two lists that grow together in Append. Every
 * lookup goes through Line, which turns an image number into an index valid for both lists.
 */
#include "detection/pointfile/recorded_lines.h"

namespace glimmora::detection::pointfile {

void RecordedLines::Append(FaceList faces, ActionRecords actions) {
  faceframes_.push_back(std::move(faces));
  // The inner braces make the line's actions the single entry of its person list.
  actioninfos_.push_back({std::move(actions)});
}

std::optional<std::size_t> RecordedLines::Line(std::int64_t frame) const {
  // With three lines, frames 1 to 3 give indices 0 to 2, while 0 and 4 give nothing.
  if (frame < 1 || static_cast<std::size_t>(frame) > faceframes_.size()) return std::nullopt;
  return static_cast<std::size_t>(frame - 1);
}

const FaceList* RecordedLines::Faces(std::int64_t frame) const {
  const auto line = Line(frame);
  return line ? &faceframes_[*line] : nullptr;
}

const std::vector<ActionRecords>* RecordedLines::Actions(std::int64_t frame) const {
  const auto line = Line(frame);
  return line ? &actioninfos_[*line] : nullptr;
}

std::vector<maths::vector2> RecordedLines::PixelLandmarks(std::int64_t frame) const {
  std::vector<maths::vector2> points;
  if (const FaceList* faces = Faces(frame)) {
    for (const auto& face : *faces) {
      if (face) points.insert(points.end(), face->PixelKeypoint.begin(), face->PixelKeypoint.end());
    }
  }
  return points;
}

bool RecordedLines::UpdateKeypoints(std::int64_t frame, std::int64_t idx, const faceinfo::Points& keypoint) {
  const FaceList* faces = Faces(frame);
  if (!faces || idx < 1 || static_cast<std::size_t>(idx) > faces->size()) return false;
  const auto& face = (*faces)[static_cast<std::size_t>(idx - 1)];
  if (!face) return false;
  // Only the relative landmarks change, so PixelLandmarks still answers the points the file gave.
  face->UpdateKeypoints(keypoint);
  return true;
}

}  // namespace glimmora::detection::pointfile
