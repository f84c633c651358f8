/*
 * Answers the face-segmentation queries from one of two sources. Once SetData has created the fed
 * table, GetData and GetDataResult read only that table. Until then Estimate derives a rectangle
 * from the landmarks and, as a side effect, redraws the mask texture, which is why GetMask calls
 * it before handing out the handle.
 */
#include "platform/tamrixcore/node.h"
#include "platform/vision/result_values.h"
#include "platform/vision/segment_components.h"

namespace glimmora::vision {

std::optional<FaceSegmentEstimate> SegmentComponent::Estimate() const {
  if (fed_) return std::nullopt;
  const std::shared_ptr<tamrixcore::Node> node = GetHostNode();
  auto recognition = node ? node->GetComponentAs<RecognitionComponent>(CT_CV_RECOGNITION) : nullptr;
  if (!recognition || recognition->isReleased()) return std::nullopt;
  std::optional<FaceSegmentEstimate> estimate = EstimateFaceSegment(*recognition, FaceID);
  // Redraws only when the estimate or the feather differs from what the mask last showed; masked_
  // starts empty, so the first estimate counts as a change.
  if (estimate && mask_ && (masked_ != estimate || maskedFeather_ != EdgeFeatherRadius)) {
    const auto side = static_cast<float>(kFaceMaskSide);
    if (FeedTexture(mask_, {side, side}, FaceMaskPixels(*estimate, static_cast<double>(EdgeFeatherRadius)))) {
      // Recorded only after a successful feed, so a failed one is tried again on the next query.
      masked_ = estimate;
      maskedFeather_ = EdgeFeatherRadius;
    }
  }
  return estimate;
}

void SegmentComponent::OnUpdate(double /*timespan*/) {
  if (Enable && source_) source_(*this);
}

value::NativePtr SegmentComponent::GetMask() const {
  Estimate();
  return mask_;
}

void SegmentComponent::SetData(std::string_view key, value::Value v) {
  // From the first key on Estimate answers nothing, so keys that were not fed no longer fall back
  // to the landmarks.
  if (!fed_) fed_ = value::Table::Make();
  fed_->rawset(key, std::move(v));
}

value::Value SegmentComponent::GetData(std::string_view key) const {
  if (fed_) return KeyedTable(key, fed_->rawget(key));
  const std::optional<FaceSegmentEstimate> estimate = Estimate();
  if (!estimate) return KeyedTable(key, {});
  if (key == "mlRectPosition")
    return KeyedTable(key, NumberList({estimate->position.x, estimate->position.y}));
  if (key == "mlRectSize") return KeyedTable(key, NumberList({estimate->size.x, estimate->size.y}));
  if (key == "mlFaceSegPosition") {
    const std::array<float, 8> c = estimate->Corners();
    return KeyedTable(key, NumberList({c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}));
  }
  return KeyedTable(key, {});
}

value::Value SegmentComponent::GetDataResult() const {
  if (fed_) return fed_->rawget("mlDataResult");
  if (!Estimate()) return {};
  const auto side = static_cast<float>(kFaceMaskSide);
  return NumberList({0.0f, 0.0f, side, side});
}

}  // namespace glimmora::vision
