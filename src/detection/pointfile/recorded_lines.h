#pragma once
// RecordedLines: the lines of an action point file as they arrive, kept for the playback of the image
// sequence they belong to. Line N (counting from 1) belongs to image N; a line is kept for as long as
// the store lives, so a sequence that loops finds its lines, and their written-back landmarks, again.
// Script thread only.
#include <cstdint>
#include <optional>
#include <vector>

#include "detection/pointfile/point_line.h"

namespace glimmora::detection::pointfile {

class RecordedLines {
 public:
  // The next line: its faces, and one person list holding every action of the line in order.
  void Append(FaceList faces, ActionRecords actions);
  std::size_t Count() const { return faceframes_.size(); }

  // The line of image `frame`; none before the first image, past the last line or before it arrived.
  const FaceList* Faces(std::int64_t frame) const;
  const std::vector<ActionRecords>* Actions(std::int64_t frame) const;
  // The pixel landmarks of every face of the line as the file gave them, face after face; empty when
  // the line has no faces or is missing.
  std::vector<maths::vector2> PixelLandmarks(std::int64_t frame) const;
  // Face `idx` (from 1) of the line takes `keypoint` as its relative landmarks; false when there is no
  // such face.
  bool UpdateKeypoints(std::int64_t frame, std::int64_t idx, const faceinfo::Points& keypoint);

 private:
  std::optional<std::size_t> Line(std::int64_t frame) const;

  std::vector<FaceList> faceframes_;
  std::vector<std::vector<ActionRecords>> actioninfos_;
};

}  // namespace glimmora::detection::pointfile
