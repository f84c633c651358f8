/*
 * Places four points around a face part by blending pairs of landmarks: anchorsTable2 selects the
 * rows of the part and SkinAnchors evaluates them, keeping their order in the result.
 */
#include "beauty/face_parts/skin_anchors.h"

#include "platform/vision/segment_components.h"

namespace glimmora::beauty {

std::optional<std::array<SkinAnchorRow, 4>> anchorsTable2(int part) {
  using G = vision::GPUSegmentComponent;
  switch (part) {
    case G::cvGPU_Mask_Left_Eye:
      return {{{{52, 64, 0.5f}, {52, 4, 0.3f}, {55, 80, 0.3f}, {55, 67, 0.5f}}}};
    case G::cvGPU_Mask_Right_Eye:
      return {{{{61, 71, 0.5f}, {61, 26, 0.3f}, {58, 81, 0.3f}, {58, 68, 0.5f}}}};
    case G::cvGPU_Mask_Nose:
      return {{{{78, 44, 0.5f}, {79, 44, 0.5f}, {83, 46, 0.5f}, {82, 46, 0.5f}}}};
    case G::cvGPU_Mask_Mouth:
      return {{{{85, 82, 0.5f}, {95, 14, 0.5f}, {91, 18, 0.5f}, {89, 83, 0.5f}}}};
    case G::cvGPU_Mask_Left_Brow:
      return {{{{65, 35, 2.0f}, {37, 38, 0.3f}, {67, 68, 0.3f}, {64, 52, 0.5f}}}};
    case G::cvGPU_Mask_Right_Brow:
      return {{{{70, 40, 2.0f}, {38, 37, 0.3f}, {68, 67, 0.3f}, {71, 61, 0.5f}}}};
    case G::cvGPU_Mask_FullFace:
      return {{{{66, 36, 2.0f}, {69, 39, 2.0f}, {83, 26, 0.1f}, {82, 6, 0.1f}}}};
    default:
      return std::nullopt;
  }
}

std::optional<std::array<maths::vector2, 4>> SkinAnchors(int part,
                                                         const std::vector<maths::vector2>& landmarks) {
  const std::optional<std::array<SkinAnchorRow, 4>> rows = anchorsTable2(part);
  // The highest landmark index in the table is 95, so this size test covers each lookup below; a
  // new row has to stay under 106.
  if (!rows || landmarks.size() < 106) return std::nullopt;
  std::array<maths::vector2, 4> anchors;
  for (std::size_t i = 0; i < 4; ++i) {
    const SkinAnchorRow& row = (*rows)[i];
    // The weights add up to 1. For t = 0.3 the point lies 30 percent of the way from a to b; for t
    // = 2, with a at y 200 and b at y 150, it lands at y 100.
    anchors[i] = landmarks[row.a] * (1.0f - row.t) + landmarks[row.b] * row.t;
  }
  return anchors;
}

}  // namespace glimmora::beauty
