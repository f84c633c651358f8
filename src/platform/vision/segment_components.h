#pragma once
// Segmentation components: a mask of the person, the hair or face parts (SegmentComponent), and a
// GPU face-part mask of one face (GPUSegmentComponent). GetMask answers the mask texture from the
// end of the native Awake on.
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/vision/face_part_estimate.h"
#include "platform/vision/face_segment_estimate.h"
#include "platform/vision/mask_contour.h"
#include "platform/vision/texture_result_component.h"
#include "value/table.h"

namespace glimmora::vision {

class SegmentComponent : public TextureResultComponent {
  GLIMMORA_ENGINE_TYPE()
 public:
  // Kinds of segmentation.
  enum SegmentType : int {
    cvPortraitSegment = 0,
    cvHairSegment = 1,
    cvFacePars_Face = 2,
    cvFacePars_Int_Mouth = 3,
    cvSkySegment = 4
  };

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
  // Whether the host (or the source) handed over data with SetData.
  bool HasData() const { return static_cast<bool>(fed_); }

  // Where the component's results come from when no network runs here: called on every update of
  // the node, it hands the frame's mask and box over with SetMask and SetData ("mlDataResult").
  using Source = std::function<void(SegmentComponent&)>;
  void SetSource(Source source) { source_ = std::move(source); }
  bool HasSource() const { return static_cast<bool>(source_); }

  // The mask as coverage bytes (one per pixel, rows top first), handed by the host: the mask texture
  // shows it (grey, coverage in every channel) and the contours are traced from it. False, with a
  // log, when the size does not match.
  bool SetMaskCoverage(int width, int height, std::vector<std::uint8_t> coverage);

  // Contours of the mask (segment_contour.cpp). Each user takes an id with InitContour; the settings
  // below are shared by all users and read when GetContour traces.
  std::int64_t ColorNum = 1;
  double Density = 25.0;
  double DilateFactor = 0.0;
  bool EnableInContour = true;
  bool EnableRandomColor = false;
  std::int64_t InitContour() { return ++contours_; }
  // The outline points of the last mask handed with SetMaskCoverage, a list of two-component vectors
  // from 1: (n, 0); (mask height, mask width); then for each point its centre, its direction and
  // (texture index, 0). Empty for an id InitContour did not give or while no coverage was handed.
  value::Value GetContour(std::int64_t id) const;
  std::vector<ContourPoint> ContourPoints() const;

 protected:
  void MakeResults() override;
  void ReleaseResults() override;

 private:
  void OnUpdate(double timespan) override;
  // The estimate from the landmarks, the mask brought up to date with it; absent while nothing is
  // detected or data were fed.
  std::optional<FaceSegmentEstimate> Estimate() const;
  value::NativePtr mask_;
  value::TablePtr fed_;
  Source source_;
  mutable std::optional<FaceSegmentEstimate> masked_;
  mutable std::int64_t maskedFeather_ = -1;
  std::vector<std::uint8_t> coverage_;
  int coverageWidth_ = 0, coverageHeight_ = 0;
  std::int64_t contours_ = 0;
};

// Binds SegmentComponent's contour settings and operations for scripts (segment_contour_members.cpp).
void BindSegmentContourMembers(value::ClassTable& classes);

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

  // The keys of GetData.
  static constexpr std::string_view mlRectPosition = "mlRectPosition";
  static constexpr std::string_view mlRectSize = "mlRectSize";
  static constexpr std::string_view mlRectPivot = "mlRectPivot";
  static constexpr std::string_view mlRectRoll = "mlRectRoll";

  explicit GPUSegmentComponent(const std::shared_ptr<tamrixcore::Node>& host)
      : TextureResultComponent(CT_GPU_SEGMENT, host) {}

  // The face the component works on (1 to 3), the feathering of the mask's edge (0 to 1) and how
  // far its contour grows (0 to 1; below 0 it shrinks), see face_part_estimate.h.
  std::int64_t FaceID = 0;
  double Feathering = 0.0;
  double MaskContourVal = 0.0;

  // The part's mask over its rectangle: the mask handed over (SetMaskTexture, SetMask) wins; else it
  // is drawn from the landmarks of FaceID on the node's recognition component whenever they, the
  // part, the feathering or the contour change; absent while the face has not been seen.
  value::NativePtr GetMask() const;
  void SetMask(value::NativePtr mask) { mask_ = std::move(mask); }
  void SetMaskTexture(value::NativePtr mask) { SetMask(std::move(mask)); }
  // The image the component segments: the one handed to it, else its recognition component's frame.
  tamrixcore::TexturePtr GetTexture() const;
  void SetTexture(tamrixcore::TexturePtr texture) { texture_ = std::move(texture); }
  // {key = value} for mlRectPosition {x, y}, mlRectSize {w, h}, mlRectPivot {px, py} (from the
  // top-left corner) and mlRectRoll {roll} (radians, a turn about z, y up); an empty table for
  // another key or nothing known. A rectangle handed over (SetRectInfo) replaces position and size,
  // its pivot then its centre.
  value::Value GetData(std::string_view key) const;
  void SetRectInfo(maths::vector2 position, maths::vector2 size);
  // The 106 landmarks of FaceID (landmark n at n + 1, vector2 in detection pixels), or absent.
  value::Value Face106P() const;
  // The skin squares of FaceID (face_part_estimate.h), each {x, y, w, h}; an empty list without a face.
  value::Value GetFaceSkins() const;
  // The host's skin rectangles (a list of {x, y, w, h}), answered instead from then on.
  void SetFaceSkins(value::Value skins) { skins_ = std::move(skins); }
  // The width of a face (1 to 3), 0 when it is not detected.
  double GetSizebyID(std::int64_t faceId) const;
  // The detection size of the node's recognition component, absent until one was fed.
  std::optional<maths::vector2> GetDetectSize() const;
  // The landmarks of a face, absent when it is not detected or the node has no recognition.
  std::optional<std::vector<maths::vector2>> Landmarks(std::int64_t faceId) const;

 protected:
  void MakeResults() override {}
  void ReleaseResults() override;

 private:
  std::shared_ptr<RecognitionComponent> Recognition() const;
  std::optional<FacePartEstimate> Estimate() const;
  value::NativePtr mask_;
  tamrixcore::TexturePtr texture_;
  std::optional<maths::vector4> fedRect_;
  value::Value skins_;
  mutable value::NativePtr drawn_;
  mutable std::optional<FacePartEstimate> drawnEstimate_;
  mutable double drawnFeathering_ = -1.0;
  mutable std::pair<const void*, std::uint64_t> drawnFrom_{nullptr, 0};
};

}  // namespace glimmora::vision
