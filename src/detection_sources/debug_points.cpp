/*
 * Builds a fixed row of hidden point renders, then on each Show fills and reveals the ones whose
 * slot holds a face.
 */
#include "detection_sources/debug_points.h"
#include "detection_sources/detection_names.h"

namespace glimmora::detection_sources {

std::shared_ptr<render::PointNode> MakeDebugPointRender(int count) {
  auto points = std::make_shared<render::PointNode>();
  points->CreateResource(count, maths::Color{0.0f, 1.0f, 0.0f, 1.0f}, kPointRenderMaterial);
  points->SetShow(false);
  return points;
}

void DebugPoints::Create(int count, std::size_t slots) {
  renders.clear();
  for (std::size_t k = 0; k < slots; ++k) renders.push_back(MakeDebugPointRender(count));
}

void DebugPoints::Show(const FaceList* faces) {
  for (std::size_t k = 0; k < renders.size(); ++k) {
    // A null list, a list that is too short and a null record all hide the slot: with three
    // renders and two faces, the third is hidden.
    const bool has = faces && k < faces->size() && (*faces)[k];
    if (has) renders[k]->Update((*faces)[k]->GetKeypointArray());
    renders[k]->SetShow(has);
  }
}

}  // namespace glimmora::detection_sources
