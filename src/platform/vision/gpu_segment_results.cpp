/*
 * Answers queries about a segmented face part, with fed results taking precedence over those
 * estimated from the landmarks. Estimates look up the recognition component through the host node
 * anew, so a lost node or a released component shows up as no face. GetMask keeps its drawn
 * texture together with the estimate, feathering and source it came from, and redraws when one of
 * them differs. FaceID chooses the face, except in Landmarks and GetSizebyID, which take the id as
 * an argument.
 */
#include "platform/tamrixcore/node.h"
#include "platform/tamrixcore/texture_entity.h"
#include "platform/vision/result_values.h"
#include "platform/vision/segment_components.h"
#include "value/table.h"

namespace glimmora::vision {

std::shared_ptr<RecognitionComponent> GPUSegmentComponent::Recognition() const {
  const std::shared_ptr<tamrixcore::Node> node = GetHostNode();
  auto recognition = node ? node->GetComponentAs<RecognitionComponent>(CT_CV_RECOGNITION) : nullptr;
  return recognition && !recognition->isReleased() ? recognition : nullptr;
}

std::optional<std::vector<maths::vector2>> GPUSegmentComponent::Landmarks(std::int64_t faceId) const {
  const std::shared_ptr<RecognitionComponent> recognition = Recognition();
  if (!recognition) return std::nullopt;
  return FaceLandmarks(*recognition, faceId);
}

std::optional<FacePartEstimate> GPUSegmentComponent::Estimate() const {
  const std::optional<std::vector<maths::vector2>> landmarks = Landmarks(FaceID);
  if (!landmarks) return std::nullopt;
  return EstimateFacePart(GetKind(), *landmarks, static_cast<float>(MaskContourVal));
}

value::NativePtr GPUSegmentComponent::GetMask() const {
  if (mask_) return mask_;
  const std::optional<FacePartEstimate> estimate = Estimate();
  if (!estimate) return nullptr;
  // One texture is created and then refilled, so callers get the same object across redraws.
  if (!drawn_) drawn_ = MakeResultTexture();
  // The part's colours come from the image being segmented when its pixels are at hand.
  const tamrixcore::TexturePtr input = GetTexture();
  const std::shared_ptr<const tamrixcore::TextureEntity> shown = input ? input->Resolve() : nullptr;
  // The source merely points at the pixels; shown holds the entity while FacePartMask reads them.
  SourceImage source;
  if (shown && !shown->Pixels().empty()) {
    source = {static_cast<int>(shown->GetSize().x), static_cast<int>(shown->GetSize().y), &shown->Pixels()};
  }
  // The address tells another texture entity apart, the revision a change within the same one.
  const std::pair<const void*, std::uint64_t> drawnFrom(shown.get(), shown ? shown->Revision() : 0);
  if (drawnEstimate_ != estimate || drawnFeathering_ != Feathering || drawnFrom_ != drawnFrom) {
    MaskImage image = FacePartMask(*estimate, static_cast<float>(Feathering), source);
    const maths::vector2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    if (!FeedTexture(drawn_, size, std::move(image.pixels))) return nullptr;
    // Recorded once the feed has succeeded, so a failed one is tried again at the next call.
    drawnEstimate_ = estimate;
    drawnFeathering_ = Feathering;
    drawnFrom_ = drawnFrom;
  }
  return drawn_;
}

tamrixcore::TexturePtr GPUSegmentComponent::GetTexture() const {
  // The component's own texture comes before the recognition component's, and GetMask takes its
  // colours from whichever is found.
  if (texture_) return texture_;
  const std::shared_ptr<RecognitionComponent> recognition = Recognition();
  return recognition ? recognition->GetTexture() : nullptr;
}

void GPUSegmentComponent::SetRectInfo(maths::vector2 position, maths::vector2 size) {
  fedRect_ = maths::vector4(position.x, position.y, size.x, size.y);
}

value::Value GPUSegmentComponent::GetData(std::string_view key) const {
  std::optional<FacePartEstimate> estimate = Estimate();
  // A fed rectangle replaces position and size and puts the pivot at its middle, (50, 30) for 100
  // x 60. The roll stays the estimated one, or 0 without a face.
  if (fedRect_) {
    if (!estimate) estimate.emplace();
    estimate->position = {fedRect_->x, fedRect_->y};
    estimate->size = {fedRect_->z, fedRect_->w};
    estimate->pivot = estimate->size * 0.5f;
  }
  if (!estimate) return KeyedTable(key, {});
  if (key == "mlRectPosition")
    return KeyedTable(key, NumberList({estimate->position.x, estimate->position.y}));
  if (key == "mlRectSize") return KeyedTable(key, NumberList({estimate->size.x, estimate->size.y}));
  if (key == "mlRectPivot") return KeyedTable(key, NumberList({estimate->pivot.x, estimate->pivot.y}));
  if (key == "mlRectRoll") return KeyedTable(key, NumberList({estimate->roll}));
  return KeyedTable(key, {});
}

value::Value GPUSegmentComponent::Face106P() const {
  const std::optional<std::vector<maths::vector2>> landmarks = Landmarks(FaceID);
  if (!landmarks) return {};
  value::TablePtr list = value::Table::Make();
  // Keys count from 1, so landmark 46 is entry 47.
  std::int64_t at = 1;
  for (const maths::vector2& p : *landmarks) list->rawset(value::Int(at++), value::Value(p));
  return value::Value(list);
}

value::Value GPUSegmentComponent::GetFaceSkins() const {
  if (!skins_.isNil()) return skins_;
  // Without a face this list is returned empty, where Face106P gives nil.
  value::TablePtr list = value::Table::Make();
  if (const std::optional<std::vector<maths::vector2>> landmarks = Landmarks(FaceID)) {
    std::int64_t at = 1;
    for (const maths::vector4& r : FaceSkinSquares(*landmarks))
      list->rawset(value::Int(at++), NumberList({r.x, r.y, r.z, r.w}));
  }
  return value::Value(list);
}

double GPUSegmentComponent::GetSizebyID(std::int64_t faceId) const {
  const std::optional<std::vector<maths::vector2>> landmarks = Landmarks(faceId);
  return landmarks ? FaceWidth(*landmarks) : 0.0;
}

std::optional<maths::vector2> GPUSegmentComponent::GetDetectSize() const {
  const std::shared_ptr<RecognitionComponent> recognition = Recognition();
  return recognition ? recognition->DetectSize() : std::nullopt;
}

}  // namespace glimmora::vision
