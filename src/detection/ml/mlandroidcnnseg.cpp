/*
 * Runs the portrait mask service on the frame when the shell is ready, and runs it again on later
 * calls until a mask has been taken.
 */
#include "detection/ml/mlandroidcnnseg.h"

#include "detection_defined/defined.h"

namespace glimmora::detection {

std::int64_t mlandroidcnnseg::ModelType() const {
  return detection_defined::faceSegType::CNNSEG_FULL;
}

void mlandroidcnnseg::ResetOwnFields() {
  tsPara_ = tamrixcore::MakeConstStream(4, 1, tamrixcore::PF_L8, 0);
}

tamrixcore::PixelStreamPtr mlandroidcnnseg::FirstMaskStream() const {
  return tamrixcore::MakeConstStream(4, 1, tamrixcore::PF_L8, 0);
}

tamrixcore::TexturePtr mlandroidcnnseg::Update(const tamrixcore::PixelStreamPtr& stream, double) {
  if (!hasBinding()) return nullptr;
  if (ReadyToRun()) {
    service()->Run(SourceLandmarks(), stream ? stream : tsPara_);
    if (TakeMask(service()->GetMask())) Disarm();
  }
  // Reached also when nothing ran, so an unmarked or disarmed shell still answers the texture.
  return GetMaskTexture();
}

}  // namespace glimmora::detection
