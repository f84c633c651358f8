/*
 * Connects the detector registry's hair result to a segment component. HairSegmentFeed registers a
 * judge, sets the hair mark and returns a closure; each call of it fetches the latest answer, has
 * HairBoxInMask merge the boxes into one, and hands mask and box over. The closure holds the
 * registry by reference, so the registry has to outlive it.
 */
#include "beauty/haircolor/hair_segment_feed.h"

#include <algorithm>
#include <memory>

#include "detection/records/frame_size.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "engine/resources/device_resource.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

constexpr std::int64_t kHair = detection_defined::faceSegType::CNNSEG_FULL_HAIR;

value::Value Numbers(const maths::vector4& box) {
  value::TablePtr list = value::Table::Make();
  list->rawset(value::Int(1), value::Num(box.x));
  list->rawset(value::Int(2), value::Num(box.y));
  list->rawset(value::Int(3), value::Num(box.z));
  list->rawset(value::Int(4), value::Num(box.w));
  return value::Value(list);
}

// What the registry holds weakly for the feed: its judge, asking for a run every frame.
struct Judge {
  value::TablePtr owner = value::Table::Make();
  value::FunctionPtr wants = value::MakeFunction(
      "NeedHairSegment", [](const value::Values&) { return value::Values{value::Bool(true)}; });
};

}  // namespace

std::optional<maths::vector4> HairBoxInMask(const detection::BoxList& boxes, maths::vector2 maskSize) {
  // Written as a negated test so that a NaN size is refused as well.
  if (boxes.empty() || !(maskSize.x > 0 && maskSize.y > 0)) return std::nullopt;
  const auto unit = [](float v) { return std::clamp(v, -1.0f, 1.0f); };
  // The union starts inside out, so the first box sets all four edges, and a union without width
  // or height fails the check after the loop.
  float left = 1, bottom = 1, right = -1, top = -1;
  for (const detection::Box& b : boxes) {
    left = std::min(left, unit(b.x));
    bottom = std::min(bottom, unit(b.y));
    right = std::max(right, unit(b.z));
    top = std::max(top, unit(b.w));
  }
  if (!(right > left && top > bottom)) return std::nullopt;
  const detection::FrameSize mask(maskSize.x, maskSize.y);
  const maths::vector2 topLeft = detection::ToPixels({left, top}, mask);
  const maths::vector2 bottomRight = detection::ToPixels({right, bottom}, mask);
  return maths::vector4(topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y);
}

vision::SegmentComponent::Source HairSegmentFeed(detection::faceseg& registry) {
  // Captured by the closure below, this pointer keeps the judge alive for as long as the feed
  // exists.
  auto judge = std::make_shared<Judge>();
  registry.RegisterSegJudgeFunc(kHair, value::Value(judge->owner), judge->wants);
  registry.SetSegMark(kHair, true);
  return [&registry, judge](vision::SegmentComponent& segment) {
    const std::optional<detection::MaskAnswer> answer = registry.GetSegTextureAndBox(kHair);
    // All checks come before the setters, so a new mask is not paired with an old box.
    if (!answer || !answer->texture || !answer->boxes) return;
    const std::optional<maths::vector4> box = HairBoxInMask(*answer->boxes, answer->texture->GetSize());
    if (!box) return;
    // Materials that name the hair mask ("DEVICE_SEGMENT_HAIR", bound when the component woke) draw
    // the one handed over.
    if (segment.GetMask() != value::NativePtr(answer->texture))
      engine::DeviceResource::PushDeviceResource(engine::DeviceResource::DEVICE_SEGMENT_HAIR,
                                                 value::Value(answer->texture));
    // Has to follow the comparison above, which needs GetMask to still return the previous mask.
    segment.SetMask(answer->texture);
    segment.SetData("mlDataResult", Numbers(*box));
  };
}

}  // namespace glimmora::beauty
