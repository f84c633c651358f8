#pragma once
// The frame step the per-type face-lift drivers (four-type and fifteen-type) share: the faces of a
// detection update reshaped one by one and written back into their records.
#include <cstddef>
#include <functional>
#include <optional>

#include "detection/records/face_info.h"
#include "facelift/dovra_points.h"

namespace glimmora::facelift {

// Draws one face (its position in the list, its point lists, its pose) and answers the warped list.
using DrawFace =
    std::function<LandmarkList(std::size_t, const DovraPoints&, const std::optional<maths::vector3>&)>;

// The first maxFaces faces, stopping at one without its 106 landmarks: each drawn, and the parts of
// its warped list that are complete written back. Answers the number of faces drawn.
std::size_t ReshapeFaces(const detection::FaceList& faces, std::size_t maxFaces, const DrawFace& draw);

// Editor landmarks from pixels (origin top left, y down) of an image of that size to relative
// coordinates, in place; false (nothing converted) without 106 landmarks or for an empty size.
bool EditorPointsFromPixels(LandmarkList& keypoints, maths::vector2 size);

}  // namespace glimmora::facelift
