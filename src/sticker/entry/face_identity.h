#pragma once
// Face identity of the version "3.0" frame: which head-target slot each detected face takes, so that
// a person keeps its head target while its face moves. A slot remembers the box its face had in the
// previous frame (landmarks 1 and 25, relative screen coordinates); a face whose nose tip (landmark
// 47) lies in a slot's remembered box takes that slot again, the other faces take the lowest slots
// still free.
//
// GetCorssPoint and PointInRect are shared with the makeup module, which uses the same box test.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "detection/records/face_info.h"
#include "maths/maths.h"

namespace glimmora::sticker {

// The cross product of (p2 - p1) and (p - p1).
double GetCorssPoint(double p1x, double p1y, double p2x, double p2y, double px, double py);
// Whether p lies in the box with the corners (x1, y1) and (x2, y2), edges included, whichever corner
// comes first; a box of zero width and height holds every point.
bool PointInRect(double x1, double y1, double x2, double y2, double px, double py);

// x and y of landmark 1 and of landmark 25.
struct FaceBox {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};
// A slot record: taken by a face of the last frame, with that face's box when the face had one.
struct FaceSlot {
  bool taken = false;
  std::optional<FaceBox> box;
};
inline constexpr std::size_t kFaceSlotCount = 3;
using FaceSlots = std::array<FaceSlot, kFaceSlotCount>;

// What identity reads of one face: its box and its nose tip, absent when the face lacks them.
struct FaceMark {
  std::optional<FaceBox> box;
  std::optional<maths::vector2> nose;
};
FaceMark MarkOf(const detection::faceinfo& face);

struct SlotAssignment {
  FaceSlots slots;                         // the new slot records
  std::vector<std::optional<int>> idxlut;  // per face, its slot counted from 0
};
// The slots of the faces (at most `showcount` of them are given slots, among slots 0..showcount-1).
// First pass: each face, in order, takes the first remembered slot whose box holds its nose and that
// no earlier face took this frame; second pass: each face still without one takes the lowest free
// slot.
SlotAssignment AssignSlots(const FaceSlots& stored, std::span<const FaceMark> faces, std::size_t showcount);

}  // namespace glimmora::sticker
