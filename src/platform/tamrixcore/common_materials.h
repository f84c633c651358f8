#pragma once
// The engine's own materials that features of many libraries draw with, by their stored path.

namespace glimmora::tamrixcore {

// The plain copy of a texture onto a quad placed through the camera's projection.
inline constexpr const char* kImageBlitMaterial = "comm:documents/material/imageblit.material";
// Linear colour back to gamma (sRGB) on a quad.
inline constexpr const char* kLinearToGammaMaterial = "comm:documents/material/lineartogamma.material";

}  // namespace glimmora::tamrixcore
