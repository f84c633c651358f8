#pragma once
// mlseg: the ML service shell of the hair mask and hair boxes (CNNSEG_FULL_HAIR). A run gives the box
// array (pairs of vectors: top-left position and size, in pixels of the mask, y down) and the mask;
// the boxes are kept as (xmin, ymin, xmax, ymax) in relative coordinates of the mask.
#include "detection/ml/mask_shell.h"

namespace glimmora::detection {

class mlseg : public MaskShell {
 public:
  explicit mlseg(runtime::Runtime& runtime) : MaskShell(runtime) {}

  // Keeps key + cppTypeOffset: the hair key 2 becomes the service type 8.
  void SetType(std::int64_t key) override;

  // Runs the service when armed, marked and initialised. A mask with boxes goes into the texture,
  // its size becomes the mask size and the boxes are converted: the shell disarms. A run that lacks
  // either leaves the texture and the mask size, sets the box list to nothing and stays armed.
  MaskAnswer Update(const tamrixcore::PixelStreamPtr& stream, double frameTime);

  const std::optional<BoxList>& GetBoxes() const { return cnnsegbox_; }
  // The size of the last mask, 0 x 0 before the first.
  int GetMaskWidth() const { return width_; }
  int GetMaskHeight() const { return height_; }

 protected:
  std::int64_t NativeType() const override { return segType_; }
  std::int64_t ModelType() const override;
  void ResetOwnFields() override;
  tamrixcore::PixelStreamPtr FirstMaskStream() const override;
  bool ReleasesOnResize() const override { return false; }

 private:
  BoxList ToBoxes(const Points& pairs) const;

  std::optional<BoxList> cnnsegbox_;
  int width_ = 0, height_ = 0;
};

}  // namespace glimmora::detection
