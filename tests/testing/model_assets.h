#pragma once
// Small models made by our own code for the mesh, skeleton and model-folder tests: a box of 24
// vertices (four a face, face normals, texture coordinates) from (-0.5, -1, -0.5) to (0.5, 1, 0.5),
// optionally skinned to a two-joint skeleton ("root" at the bottom face, "tip" at the middle: the
// upper half follows "tip"), and key frames that bend "tip" by 90 degrees about z.
#include <string>

#include "platform/meshfile/mesh_data.h"

namespace glimmora::testing {

meshfile::Mesh BoxMesh(bool skinned = false);
meshfile::Skeleton TwoJointSkeleton();
// `frames` frames at 30 a second; "tip" turns from 0 at frame 0 to 90 degrees at the last frame.
meshfile::KeyFrames BendKeyFrames(unsigned frames = 60);
// The box with every vertex moved by the offset (a blend-shape target).
meshfile::Mesh MovedBox(const maths::vector3& offset);

// Writes box.mesh, box_skinned.mesh, box.skeleton, bend.animation and a 2x2 white white.png into
// the folder; false when a file cannot be written.
bool WriteModelFiles(const std::string& folder);

}  // namespace glimmora::testing
