#pragma once
// The engine's own materials and textures that features of many libraries draw with, by their stored
// path.

namespace glimmora::tamrixcore {

// The plain copy of a texture onto a quad placed through the camera's projection.
inline constexpr const char* kImageBlitMaterial = "comm:documents/material/imageblit.material";
// Linear colour back to gamma (sRGB) on a quad.
inline constexpr const char* kLinearToGammaMaterial = "comm:documents/material/lineartogamma.material";
// The placeholder picture of a texture member that names no file of its own.
inline constexpr const char* kBlankTexture = "comm:documents/texture/material/blank.jpg";
// The physically based skinned materials, dual-quaternion and matrix skinning: the bone count fills
// "%d" and the suffix ("_t" for the transparent variant, else empty) "%s".
inline constexpr const char* kPbrSkeletonDualMaterial =
    "comm:documents/material/pbr_skeleton%dbdual%s.material";
inline constexpr const char* kPbrSkeletonMatrixMaterial =
    "comm:documents/material/pbr_skeleton%dbmatrix%s.material";

}  // namespace glimmora::tamrixcore
