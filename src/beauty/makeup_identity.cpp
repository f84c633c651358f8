/*
 * Gives the faces of one frame their makeup slots in two passes. IdentifyFaces turns the detected
 * faces into slot records, lets Match return them to the slots whose old rectangle holds them,
 * then puts the rest into free slots. Nothing is stored here between frames, so a face keeps its
 * slot only if the returned slots come back in as last.
 */
#include "beauty/makeup_identity.h"

#include <algorithm>

#include "sticker/entry/face_identity.h"

namespace glimmora::beauty {
namespace {

// Landmarks 1, 25 and 47, counted from 1.
constexpr std::size_t kRectFirst = 0, kRectSecond = 24, kIdentityPoint = 46;

MakeupSlot SlotOf(const detection::faceinfo& face) {
  MakeupSlot slot;
  slot.taken = true;
  const auto& points = face.Keypoint;
  if (points.size() > kRectSecond)
    slot.rect = MakeupFaceRect{points[kRectFirst].x, points[kRectFirst].y, points[kRectSecond].x,
                               points[kRectSecond].y};
  if (points.size() > kIdentityPoint) slot.keypoint = points[kIdentityPoint];
  return slot;
}

bool Holds(const MakeupSlot& slot, const std::optional<maths::vector2>& point) {
  // A slot without a rectangle, such as one left free last frame, matches nothing, so Match need
  // not look at taken.
  if (!slot.rect || !point) return false;
  const MakeupFaceRect& r = *slot.rect;
  return sticker::PointInRect(r.x1, r.y2, r.x2, r.y1, point->x, point->y);
}

// The first of the last slots 1..searched (from 0) whose rectangle holds the face's landmark 47.
std::optional<std::size_t> Match(const MakeupSlots& last, std::size_t searched, const MakeupSlot& face) {
  for (std::size_t j = 0; j < searched; ++j)
    if (Holds(last[j], face.keypoint)) return j;
  return std::nullopt;
}

}  // namespace

MakeupIdentity IdentifyFaces(const MakeupSlots& last, const detection::FaceList& faces,
                             std::size_t showcount) {
  MakeupIdentity out;
  std::vector<MakeupSlot> taken;
  for (std::size_t i = 0; i < std::min(faces.size(), showcount) && faces[i]; ++i)
    taken.push_back(SlotOf(*faces[i]));
  const std::size_t searched = std::min(showcount, kMakeupSlotCount);
  out.idxlut.assign(taken.size(), std::nullopt);
  for (std::size_t i = 0; i < taken.size(); ++i)
    if (const std::optional<std::size_t> j = Match(last, searched, taken[i])) {
      out.idxlut[i] = *j + 1;
      out.slots[*j] = taken[i];
    }
  // New faces wait until the returning ones are placed. With A new and B last in slot 1, B gets 1
  // and then A gets 2; in a single pass A would have landed in slot 1 as well. A face that finds
  // no free slot keeps an empty idxlut entry.
  for (std::size_t i = 0; i < taken.size(); ++i) {
    if (out.idxlut[i]) continue;
    for (std::size_t j = 0; j < kMakeupSlotCount; ++j)
      if (!out.slots[j].taken) {
        out.idxlut[i] = j + 1;
        out.slots[j] = taken[i];
        break;
      }
  }
  return out;
}

}  // namespace glimmora::beauty
