#pragma once
// The engine's own materials that the drawing device itself draws with, by their stored path (the
// engine's object model and the features above it name the same files).

namespace glimmora::material_text {

// The plain copy of a texture onto a quad, drawn without blending, depth or stencil.
inline constexpr const char* kImageBlitForwardMaterial = "comm:documents/material/imageblit_forward.material";

}  // namespace glimmora::material_text
