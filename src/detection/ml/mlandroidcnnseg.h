#pragma once
// mlandroidcnnseg: the ML service shell of the portrait mask (CNNSEG_FULL). A run hands the service
// the current faces' landmarks and the frame's stream (the 4 x 1 parameter stream when there is no
// frame) and takes its mask into the mask texture.
#include "detection/ml/mask_shell.h"

namespace glimmora::detection {

class mlandroidcnnseg : public MaskShell {
 public:
  explicit mlandroidcnnseg(runtime::Runtime& runtime) : MaskShell(runtime) {}

  // Runs the service when armed, marked and initialised; a mask disarms the shell, no mask leaves
  // the last one and the shell armed. Answers the mask texture (null before the first
  // initialisation).
  tamrixcore::TexturePtr Update(const tamrixcore::PixelStreamPtr& stream, double frameTime);

  // The stream run in place of a missing frame (4 x 1, zeros), made at each initialisation.
  const tamrixcore::PixelStreamPtr& GetParameterStream() const { return tsPara_; }

 protected:
  std::int64_t NativeType() const override { return segType_; }
  std::int64_t ModelType() const override;
  void ResetOwnFields() override;
  tamrixcore::PixelStreamPtr FirstMaskStream() const override;
  bool ReleasesOnResize() const override { return true; }

 private:
  tamrixcore::PixelStreamPtr tsPara_;
};

}  // namespace glimmora::detection
