#pragma once
// Segmentation components: a mask of the person, the hair or face parts (SegmentComponent), and a
// GPU face-part mask of one face (GPUSegmentComponent). GetMask answers the mask texture from the
// end of the native Awake on.
#include "platform/vision/texture_result_component.h"

namespace glimmora::vision {

class SegmentComponent : public TextureResultComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Kinds of segmentation.
  static constexpr int cvPortraitSegment = 0;
  static constexpr int cvHairSegment = 1;
  static constexpr int cvFacePars_Face = 2;
  static constexpr int cvFacePars_Int_Mouth = 3;
  static constexpr int cvSkySegment = 4;

  explicit SegmentComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : TextureResultComponent(CT_SEGMENT, host) {}

  value::NativePtr GetMask() const { return mask_; }
  // The entity the native side answers as its mask (the host may hand over one of its own).
  void SetMask(value::NativePtr mask) { mask_ = std::move(mask); }

 protected:
  void MakeResults() override;
  void ReleaseResults() override;

 private:
  value::NativePtr mask_;
};

class GPUSegmentComponent : public TextureResultComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Face parts.
  static constexpr int cvGPU_Mask_FullFace = 0;
  static constexpr int cvGPU_Mask_Left_Eye = 1;
  static constexpr int cvGPU_Mask_Right_Eye = 2;
  static constexpr int cvGPU_Mask_Mouth = 3;
  static constexpr int cvGPU_Mask_Left_Brow = 4;
  static constexpr int cvGPU_Mask_Right_Brow = 5;
  static constexpr int cvGPU_Mask_Nose = 6;
  static constexpr int cvGPU_Mask_Head = 7;
  static constexpr int cvGPU_Mask_Teeth = 8;

  explicit GPUSegmentComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : TextureResultComponent(CT_GPU_SEGMENT, host) {}

  // The face the component works on.
  std::int64_t FaceID = 0;

  // The mask of the face, absent until the face has been seen (the host feeds it).
  value::NativePtr GetMask() const { return mask_; }
  void SetMask(value::NativePtr mask) { mask_ = std::move(mask); }

 protected:
  void MakeResults() override {}
  void ReleaseResults() override;

 private:
  value::NativePtr mask_;
};

}  // namespace glimmora::vision
