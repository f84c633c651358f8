/*
 * Runs the hair service and keeps its mask and boxes as one result. Update takes the mask first,
 * then its size, and converts the boxes last, because ToBoxes reads that size.
 */
#include "detection/ml/mlseg.h"

#include "detection/records/frame_size.h"
#include "detection_defined/defined.h"

namespace glimmora::detection {

void mlseg::SetType(std::int64_t key) {
  segType_ = key + detection_defined::cppTypeOffset;
}

std::int64_t mlseg::ModelType() const {
  return detection_defined::faceSegType::CNNSEG_FULL_HAIR + detection_defined::cppTypeOffset;
}

void mlseg::ResetOwnFields() {
  cnnsegbox_ = BoxList{};
  width_ = height_ = 0;
}

tamrixcore::PixelStreamPtr mlseg::FirstMaskStream() const {
  return tamrixcore::MakeConstStream(32, 1, tamrixcore::PF_L8, 0);
}

// In a 100 x 100 mask the pair (10, 20), (30, 40) reaches to the corner (40, 60) and gives (-0.8,
// -0.2, -0.2, 0.6); ymin comes from the bottom corner since y flips. A last vector without a
// partner is left out.
BoxList mlseg::ToBoxes(const Points& pairs) const {
  const FrameSize mask(static_cast<float>(width_), static_cast<float>(height_));
  BoxList boxes;
  for (size_t i = 0; i + 1 < pairs.size(); i += 2) {
    const maths::vector2 topLeft = ToRelative(pairs[i], mask);
    const maths::vector2 bottomRight = ToRelative(pairs[i] + pairs[i + 1], mask);
    boxes.emplace_back(topLeft.x, bottomRight.y, bottomRight.x, topLeft.y);
  }
  return boxes;
}

MaskAnswer mlseg::Update(const tamrixcore::PixelStreamPtr& stream, double) {
  if (!hasBinding()) return {};
  if (ReadyToRun()) {
    mlservice::RunAnswer answer = service()->Run(SourceLandmarks(), stream);
    tamrixcore::PixelStreamPtr mask = service()->GetMask(stream);
    if (answer.array && TakeMask(mask)) {
      width_ = static_cast<int>(mask->size.x);
      height_ = static_cast<int>(mask->size.y);
      cnnsegbox_ = ToBoxes(*answer.array);
      Disarm();
    } else {
      cnnsegbox_.reset();
    }
  }
  return {GetMaskTexture(), cnnsegbox_};
}

}  // namespace glimmora::detection
