#pragma once
// Face identity of the makeup loader: which of its three head targets each detected face uses, so
// that a face keeps its makeup from frame to frame. A slot remembers the rectangle its face had in
// the last frame (x and y of landmarks 1 and 25, relative coordinates) and the face's landmark 47.
// A face whose landmark 47 lies in a slot's last rectangle (edges included) takes that slot again,
// the first such slot in order; two faces in one last rectangle share its slot, the later face's
// marks kept. A face in no last rectangle takes the first slot no face took this frame.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "detection/records/face_info.h"
#include "maths/maths.h"

namespace glimmora::beauty {

struct MakeupFaceRect {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // landmark 1 (x1, y1) and landmark 25 (x2, y2)
};

struct MakeupSlot {
  bool taken = false;  // a face of the last frame took it
  std::optional<MakeupFaceRect> rect;
  std::optional<maths::vector2> keypoint;  // landmark 47
};
inline constexpr std::size_t kMakeupSlotCount = 3;
using MakeupSlots = std::array<MakeupSlot, kMakeupSlotCount>;

struct MakeupIdentity {
  MakeupSlots slots;
  // Per face taken (detection order), its slot counted from 1; faces beyond showcount have none.
  std::vector<std::optional<std::size_t>> idxlut;
};

// The slots of the faces 1 to showcount (stopping at the first missing face): only the last slots
// 1 to showcount are searched.
MakeupIdentity IdentifyFaces(const MakeupSlots& last, const detection::FaceList& faces,
                             std::size_t showcount);

}  // namespace glimmora::beauty
