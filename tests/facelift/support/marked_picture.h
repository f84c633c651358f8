#pragma once
// A picture with small marks at chosen points, and the finder that locates a mark again in a picture
// drawn from it (after a warp, say): what pixel tests of warps compare with the landmarks.
//
// The background is a smooth gradient (red across, green down, blue a constant 64), so that a picture
// shifted or resampled wrongly shows. Each mark is a round spot of full blue, 1.5 pixels in radius
// with an edge fading out over two more pixels; the finder takes the blue-weighted centroid of the
// pixels round an expected position.
#include <optional>
#include <span>

#include "facelift/landmarks.h"
#include "platform/gpu/image.h"

namespace glimmora::facelift::testing {

// Pixel positions: x to the right, y down, pixel (i, j) covering [i, i + 1) x [j, j + 1).
gpu::Image MarkedPicture(int width, int height, std::span<const Point> marks);

// The mark nearest `expected` within `reach` pixels, or nothing when no mark is there.
std::optional<Point> FindMark(const gpu::Image& picture, const Point& expected, int reach = 8);

}  // namespace glimmora::facelift::testing
