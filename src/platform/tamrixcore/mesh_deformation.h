#pragma once
// The deformed vertices of a mesh-file render: its blend-shape targets mixed in by their weights
// (and the declared channels of its morph component by their values),
// then its skin applied with the joints' skinning matrices, either as a weighted sum of matrices
// (matrix skinning, for bones that carry scale) or as a blended dual quaternion (dual-quaternion
// skinning, which keeps the volume of twisted joints). Positions and normals are written into the
// render's vertex stream; the frame drawer runs it for every render it may draw.
#include <span>
#include <vector>

#include "maths/maths.h"
#include "platform/meshfile/mesh_data.h"

namespace glimmora::tamrixcore {

class RenderComponent;

// True when the render's node has a blend shape or a bound skin and the vertices were rewritten.
bool DeformMesh(RenderComponent& render);

// The skinning itself, on positions and normals (three floats a vertex) in place: the mesh's skin
// weights over one matrix per skin joint.
void SkinWithMatrices(const meshfile::SkinWeights& skin, std::span<const maths::Matrix44> joints,
                      std::vector<float>& positions, std::vector<float>* normals);
void SkinWithDualQuaternions(const meshfile::SkinWeights& skin, std::span<const maths::Matrix44> joints,
                             std::vector<float>& positions, std::vector<float>* normals);

}  // namespace glimmora::tamrixcore
