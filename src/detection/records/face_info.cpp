/*
 * Holds one face's points, converting pixels to relative coordinates as they are pushed. The size
 * used for this sits in a cell behind a shared pointer: a Detached record has a cell of its own
 * until Receive moves it to the shared one, other records use the shared cell from the start.
 * Points already converted are not recomputed by that move. Lookups by index answer nothing when
 * the index is out of range.
 */
#include "detection/records/face_info.h"

#include <algorithm>
#include <string>

#include "core/logging.h"
#include "runtime/runtime.h"

namespace glimmora::detection {
namespace {

constexpr size_t kDetailCount = 182;

// Where the detail points come from: runs of landmarks, then every extra point.
struct DetailRun {
  size_t first;  // detail point
  size_t from;   // landmark
  size_t count;
};
// Detail points 0 to 32 are landmarks 0 to 32, points 33 to 41 are landmarks 43 to 51, and points
// 42 to 47 are landmarks 78 to 83, which ends right before kDetailExtraFirst.
constexpr DetailRun kDetailLandmarks[] = {{0, 0, 33}, {33, 43, 9}, {42, 78, 6}};
// From here 134 places remain up to kDetailCount.
constexpr size_t kDetailExtraFirst = 48;

std::string SizeText(const FrameSize& size) {
  return std::to_string(size.x) + " x " + std::to_string(size.y);
}

// Joins the record to the shared size, logging a size that cannot become it.
void Share(const FrameSize& size, FaceFrameSize& shared) {
  if (!shared.Set(size))
    core::ERROR("faceinfo: frame size " + SizeText(size) +
                " is not valid; face records keep converting with " + SizeText(shared.Get()));
}

template <class T>
std::optional<T> Entry(const std::vector<T>& list, std::int64_t id) {
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return std::nullopt;
  return list[static_cast<size_t>(id)];
}

void Overwrite(faceinfo::Points& list, const faceinfo::Points& points) {
  // The list grows but never shrinks: 10 points written over 106 replace the first 10 and keep the
  // other 96. Growing must come before the copy, which would otherwise run past the end.
  if (points.size() > list.size()) list.resize(points.size());
  std::copy(points.begin(), points.end(), list.begin());
}

}  // namespace

// `frame_` keeps the size asked for even if the shared size refuses it; conversions read the cell
// instead.
faceinfo::faceinfo(const FrameSize& size, FaceFrameSize& shared) : faceinfo(size, shared.Cell(), false) {
  Share(size, shared);
}

faceinfo::faceinfo(const FrameSize& size, std::shared_ptr<FrameSizeCell> cell, bool detached)
    : frame_(size), size_(std::move(cell)), detached_(detached) {}

std::shared_ptr<faceinfo> faceinfo::Detached(const FrameSize& size) {
  auto own = std::make_shared<FrameSizeCell>();
  // Neither the shared size nor the log is touched here; an invalid size is reported only when
  // Receive offers it to the shared one.
  own->size = size;
  return std::shared_ptr<faceinfo>(new faceinfo(size, std::move(own), true));
}

void faceinfo::Receive(FaceFrameSize& shared) {
  // Makes a second call do nothing, so a record offers its size to the shared one only once.
  if (!detached_) return;
  Share(frame_, shared);
  size_ = shared.Cell();
  detached_ = false;
}

maths::vector2 faceinfo::Relative(float px, float py) const {
  return ToRelative({px, py}, size_->size);
}

void faceinfo::PushKeypoint(float px, float py) {
  // The raw pixels are kept beside the relative point at the same index; UpdateKeypoints later
  // overwrites the relative list alone.
  PixelKeypoint.emplace_back(px, py);
  Keypoint.push_back(Relative(px, py));
}
void faceinfo::PushExtraKeypoint(float px, float py) {
  ExtraKeypoint.push_back(Relative(px, py));
}
void faceinfo::PushForeheadLandmark(float px, float py) {
  forehead.push_back(Relative(px, py));
}
void faceinfo::PushExtended(float px, float py) {
  Extended.push_back(Relative(px, py));
}
void faceinfo::PushRect(float left, float top, float right, float bottom) {
  const maths::vector2 leftTop = Relative(left, top);
  const maths::vector2 rightBottom = Relative(right, bottom);
  rect = maths::vector4(leftTop.x, leftTop.y, rightBottom.x, rightBottom.y);
}
void faceinfo::PushRotation(float pitch, float roll, float yaw) {
  // Readers rely on this order: the head-pose estimators take x as pitch, y as roll and z as yaw.
  picthrollyaw = maths::vector3(pitch, roll, yaw);
}
void faceinfo::PushBlocking(float value) {
  blocking.push_back(value);
}

std::optional<maths::vector2> faceinfo::GetKeypoint(std::int64_t id) const {
  return Entry(Keypoint, id);
}
std::optional<maths::vector2> faceinfo::GetExtraKeypoint(std::int64_t id) const {
  return Entry(ExtraKeypoint, id);
}
std::optional<maths::vector2> faceinfo::GetExtended(std::int64_t id) const {
  return Entry(Extended, id);
}
std::optional<float> faceinfo::GetBlocking(std::int64_t id) const {
  return Entry(blocking, id);
}

const std::vector<std::optional<maths::vector2>>& faceinfo::GetDetailpointArray() {
  // Rebuilt on every call, because the source lists may have been overwritten since; the returned
  // reference therefore shows the latest rebuild. With 106 landmarks and no extra points, entries
  // 0 to 47 are filled and 48 to 181 stay empty.
  DetailKeypoint.assign(kDetailCount, std::nullopt);
  for (const DetailRun& run : kDetailLandmarks)
    for (size_t i = 0; i < run.count && run.from + i < Keypoint.size(); ++i)
      DetailKeypoint[run.first + i] = Keypoint[run.from + i];
  for (size_t i = 0; kDetailExtraFirst + i < kDetailCount && i < ExtraKeypoint.size(); ++i)
    DetailKeypoint[kDetailExtraFirst + i] = ExtraKeypoint[i];
  return DetailKeypoint;
}

void faceinfo::UpdateKeypoints(const Points& points) {
  Overwrite(Keypoint, points);
}
void faceinfo::UpdateExtraKeypoints(const Points& points) {
  Overwrite(ExtraKeypoint, points);
}
void faceinfo::UpdateForeheadKeypoints(const Points& points) {
  Overwrite(forehead, points);
}

maths::vector2 faceinfo::toAbsoluteCoordinates(const maths::vector2& point) const {
  // Uses the size in the cell now, which may differ from the one the point was converted with.
  return ToPixels(point, size_->size);
}

void ReceiveFaces(const FaceList& faces, FaceFrameSize& shared) {
  // Null entries are passed over, and the records join in list order.
  for (const auto& face : faces)
    if (face) face->Receive(shared);
}

}  // namespace glimmora::detection
