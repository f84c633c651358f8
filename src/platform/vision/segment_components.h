#pragma once
// Segmentation components: a mask of the person, the hair or face parts (SegmentComponent), and a
// GPU face-part mask of one face (GPUSegmentComponent). GetMask answers the mask texture from the
// end of the native Awake on.
#include <optional>
#include <string_view>

#include "platform/vision/face_segment_estimate.h"
#include "platform/vision/texture_result_component.h"
#include "value/table.h"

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

  // The mask. While nothing was fed for the face segmentation (SetData), it is estimated from the
  // landmarks of FaceID on the node's recognition component (face_segment_estimate.h) whenever those
  // or EdgeFeatherRadius change.
  value::NativePtr GetMask() const;
  // The entity the native side answers as its mask (the host may hand over one of its own).
  void SetMask(value::NativePtr mask) { mask_ = std::move(mask); }

  // The face segmentation (segment_component_results.cpp): the person (1 to 3), the feather of the
  // mask's edge in mask pixels, and the occlusion mode the component runs in: 0 none, 1 landmarks
  // (landmark visibility), 2 segmentation (the face-segmentation model).
  std::int64_t FaceID = 1;
  std::int64_t EdgeFeatherRadius = 0;
  std::int64_t OcclusionMode = 0;
  std::int64_t GetOcclusionMode() const { return OcclusionMode; }
  // {key = value} for mlRectPosition {x, y}, mlRectSize {w, h} (detection pixels) and
  // mlFaceSegPosition (the rectangle's corners left top, right top, left bottom, right bottom, x then
  // y); an empty table for another key or nothing known. Values fed by the host win.
  value::Value GetData(std::string_view key) const;
  void SetData(std::string_view key, value::Value value);
  // The box in mask pixels: position x, y, then size w, h; absent when nothing is known.
  value::Value GetDataResult() const;

 protected:
  void MakeResults() override;
  void ReleaseResults() override;

 private:
  // The estimate from the landmarks, the mask brought up to date with it; absent while nothing is
  // detected or data were fed.
  std::optional<FaceSegmentEstimate> Estimate() const;
  value::NativePtr mask_;
  value::TablePtr fed_;
  mutable std::optional<FaceSegmentEstimate> masked_;
  mutable std::int64_t maskedFeather_ = -1;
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
