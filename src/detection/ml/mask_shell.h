#pragma once
// MaskShell: what the two segmentation shells share (mlandroidcnnseg for the portrait, mlseg for
// the hair): the segmentation key, the current mask stream and the mask texture over it, made at
// every initialisation whether the start-up succeeded or not. A view size other than the one the
// shell was initialised with drops the initialisation; the next initialisation starts a new service.
#include <cstdint>

#include "detection/ml/ml_shell.h"
#include "detection/ml/results.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::detection {

class MaskShell : public MlShell {
 public:
  using MlShell::MlShell;

  // The key the shell keeps (the hair shell keeps its key plus cppTypeOffset).
  void SetType(std::int64_t key) override { segType_ = key; }
  std::int64_t GetType() const { return segType_; }

  // A new service object initialised at w x h (silent when it fails), then the first mask stream
  // and a new mask texture over it.
  void InitCnnSeg(int w, int h);
  void Initialise(int w, int h) override { InitCnnSeg(w, h); }
  bool cnnsegInit() const { return isInitialized(); }
  void OnResizeView(int w, int h) override;

  const tamrixcore::PixelStreamPtr& GetMaskStream() const { return cnnsegts_; }
  const tamrixcore::TexturePtr& GetMaskTexture() const { return cnnsegtexture_; }

 protected:
  // The service's native type and, on Windows, its model type.
  virtual std::int64_t NativeType() const = 0;
  virtual std::int64_t ModelType() const = 0;
  // The fields of the shell's own kind, reset, and its first mask stream.
  virtual void ResetOwnFields() = 0;
  virtual tamrixcore::PixelStreamPtr FirstMaskStream() const = 0;
  // Whether a view-size change also releases the service object.
  virtual bool ReleasesOnResize() const = 0;
  // The mask becomes the current stream and the texture's content; false (nothing changes) for no
  // mask or one that is not well formed.
  bool TakeMask(const tamrixcore::PixelStreamPtr& mask);

  std::int64_t segType_ = 0;

 private:
  tamrixcore::PixelStreamPtr cnnsegts_;
  tamrixcore::TexturePtr cnnsegtexture_;
};

}  // namespace glimmora::detection
