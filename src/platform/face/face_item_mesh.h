#pragma once
// The face-item mesh of the face-beauty renderer: the 106 face landmarks as vertices, the face
// template's triangles over them with the eyes and the mouth's opening closed (written by
// tools/authoring/facebeauty_images.py). Each vertex's texture coordinate is its place in the face
// images (the highlight mask, the face mask and the eye mask), which are drawn on the template.
#include <cstdint>
#include <vector>

namespace glimmora::face {

inline constexpr int kFaceItemVertices = 106;

// Three vertex indices (from 0) per triangle.
const std::vector<std::uint16_t>& FaceItemIndices();
// u, v per vertex, in vertex order.
const std::vector<float>& FaceItemTexCoords();

}  // namespace glimmora::face
