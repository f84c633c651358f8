#pragma once
// haircnnseg: the hair detector (CNNSEG_FULL_HAIR) over an mlseg shell. Its fresh getters
// (GetSegTextureAndBox, and GetSegTexture, the same) answer the mask texture and the box list; it
// keeps no cache.
#include "detection/ml/mlseg.h"
#include "detection/segment/shell_detector.h"

namespace glimmora::detection {

class haircnnseg : public ShellDetector {
 public:
  explicit haircnnseg(runtime::Runtime& runtime) : cnnsegment_(runtime) {}

  std::optional<MaskAnswer> GetSegTextureAndBox() override;
  std::optional<MaskAnswer> GetSegTexture() override { return GetSegTextureAndBox(); }

  const mlseg& Shell() const { return cnnsegment_; }

 protected:
  MlShell& shell() override { return cnnsegment_; }
  const MlShell& shell() const override { return cnnsegment_; }
  void RunFresh() override { GetSegTextureAndBox(); }

 private:
  mlseg cnnsegment_;
};

}  // namespace glimmora::detection
