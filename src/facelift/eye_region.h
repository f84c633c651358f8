#pragma once
// The landmarks an eye warp moves: the ids the eye-enlarging modules (RoundEye, EyeScale) displace in
// a landmark list of a given length.
#include <cstddef>
#include <vector>

namespace glimmora::facelift {

// 0, 1, 2, 104, 105, then 30..79; a list with the extra points (240 and longer) also 106..149, the
// extra points 0 to 43 round the brows and eyes. 55 ids, or 99 with the extra points.
std::vector<std::size_t> EyeRegionIndices(std::size_t num);

}  // namespace glimmora::facelift
