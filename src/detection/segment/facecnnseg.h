#pragma once
// facecnnseg: the portrait-mask detector (CNNSEG_FULL) over an mlandroidcnnseg shell. Its fresh
// getter answers the mask texture and keeps it; the cached getter answers the texture last answered.
#include "detection/ml/mlandroidcnnseg.h"
#include "detection/segment/shell_detector.h"

namespace glimmora::detection {

class facecnnseg : public ShellDetector {
 public:
  explicit facecnnseg(runtime::Runtime& runtime) : cnnsegment_(runtime) {}

  std::optional<MaskAnswer> GetSegTexture() override;
  std::optional<MaskAnswer> GetCachedSegTexture() const override;

  const mlandroidcnnseg& Shell() const { return cnnsegment_; }

 protected:
  MlShell& shell() override { return cnnsegment_; }
  const MlShell& shell() const override { return cnnsegment_; }
  void RunFresh() override { GetSegTexture(); }

 private:
  mlandroidcnnseg cnnsegment_;
  tamrixcore::TexturePtr cnnsegtexture_;
};

}  // namespace glimmora::detection
