/*
 * Matches this frame's faces to head slots by testing each nose tip against the boxes kept from
 * the frame before. MarkOf reduces a face to what the test needs, and AssignSlots returns new
 * records that the caller must store and hand back in the next frame.
 */
#include "sticker/entry/face_identity.h"

#include <algorithm>

namespace glimmora::sticker {
namespace {

// Landmarks 1, 25 and 47 counted from 1.
constexpr std::size_t kBoxFirst = 0, kBoxSecond = 24, kNoseTip = 46;

bool Holds(const FaceSlot& slot, const FaceMark& face) {
  if (!slot.box || !face.nose) return false;
  const FaceBox& b = *slot.box;
  return PointInRect(b.x1, b.y2, b.x2, b.y1, face.nose->x, face.nose->y);
}

}  // namespace

double GetCorssPoint(double p1x, double p1y, double p2x, double p2y, double px, double py) {
  return (p2x - p1x) * (py - p1y) - (px - p1x) * (p2y - p1y);
}

// Each product compares p's side of two opposite edges walked in opposite directions: for the box
// (0, 0) to (2, 2) the point (1, 1) gives 2 * 2 in the first, while (1, 3) gives 6 * -2 and is
// outside.
bool PointInRect(double x1, double y1, double x2, double y2, double px, double py) {
  return GetCorssPoint(x1, y1, x2, y1, px, py) * GetCorssPoint(x2, y2, x1, y2, px, py) >= 0 &&
         GetCorssPoint(x1, y2, x1, y1, px, py) * GetCorssPoint(x2, y1, x2, y2, px, py) >= 0;
}

FaceMark MarkOf(const detection::faceinfo& face) {
  FaceMark mark;
  const auto& points = face.Keypoint;
  if (points.size() > kBoxSecond)
    mark.box = FaceBox{points[kBoxFirst].x, points[kBoxFirst].y, points[kBoxSecond].x, points[kBoxSecond].y};
  if (points.size() > kNoseTip) mark.nose = points[kNoseTip];
  return mark;
}

SlotAssignment AssignSlots(const FaceSlots& stored, std::span<const FaceMark> faces, std::size_t showcount) {
  // The new records start free, so a slot that no face takes this frame loses its remembered box.
  SlotAssignment out;
  const std::size_t slotCount = std::min(showcount, kFaceSlotCount);
  const std::size_t faceCount = std::min(faces.size(), showcount);
  out.idxlut.assign(faceCount, std::nullopt);
  for (std::size_t i = 0; i < faceCount; ++i)
    for (std::size_t j = 0; j < slotCount; ++j)
      if (!out.slots[j].taken && Holds(stored[j], faces[i])) {
        out.idxlut[i] = static_cast<int>(j);
        out.slots[j] = FaceSlot{true, faces[i].box};
        break;
      }
  // A separate pass, so that a newcomer listed first can't take the slot of a known face listed
  // after it.
  for (std::size_t i = 0; i < faceCount; ++i) {
    if (out.idxlut[i]) continue;
    for (std::size_t j = 0; j < slotCount; ++j)
      if (!out.slots[j].taken) {
        out.idxlut[i] = static_cast<int>(j);
        out.slots[j] = FaceSlot{true, faces[i].box};
        break;
      }
  }
  return out;
}

}  // namespace glimmora::sticker
