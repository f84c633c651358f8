#pragma once
// The mouth mesh of the lipstick layers over three faces, laid out from the face template
// (sticker/template/facedefined.h): per face a block of vertices, face 1's first, each with texture
// coordinate 0 = its template point + faceTexPointsOffset (canvas pixels), and the triangles of the
// face's block, counted from 0.
//   desktops  48 a face: facemouth20points (20 lip points), then faceTexPointsExt2 numbers 13-54,
//             75-84 and 93-96 (28 points around the mouth), triangles of facefull20mouths;
//   phones    92 a face: faceTexPointsExt2 numbers 237-364 (64 lip points), then the same 28,
//             triangles of facefull64mouths.
// (Numbers count the flat x, y list from 1.) The image utility moves the vertices onto the faces.
#include <cstdint>
#include <vector>

#include "maths/maths.h"

namespace glimmora::beauty::voderiza {

inline constexpr int kMeshFaces = 3;

struct MouthMesh {
  int block = 0;                          // vertices per face
  std::vector<maths::vector2> texcoords;  // per vertex, all faces
  std::vector<std::uint32_t> triangles;   // from 0, all faces
  std::size_t vertexCount() const { return texcoords.size(); }
};

MouthMesh DesktopMouthMesh(int faces = kMeshFaces);
MouthMesh PhoneMouthMesh(int faces = kMeshFaces);
MouthMesh MouthMeshFor(bool phone);

}  // namespace glimmora::beauty::voderiza
