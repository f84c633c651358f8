#pragma once
// RecognitionUtility: helpers over a recognition component's results.
//
// UpdateMakeupVertex (recognition, render, face-mesh region, person 1 to 3) writes the region's mesh
// for that person into the render: positions (x, y, 0, 1) in view units from the person's 106
// landmarks and the detection size, texture coordinate 0 spanning the region's own box (0..1 from its
// left and top edge), which a makeup material places in its template by the region's `_MaskInfo` box.
// Regions are the cvFaceMesh_* ids of RecognitionComponent; the meshes are those of MakeupRegionMesh.
// A person that is not detected, a region that is not known, or no detection size leaves the render
// with an empty index stream: it draws nothing. Answers whether a mesh was written.
#include <cstdint>

#include "platform/tamrixcore/render_component.h"
#include "platform/vision/recognition_component.h"

namespace glimmora::vision {

class RecognitionUtility {
 public:
  static bool UpdateMakeupVertex(const RecognitionComponent& recognition, tamrixcore::RenderComponent& render,
                                 std::int64_t faceMeshType, std::int64_t person);
};

}  // namespace glimmora::vision
