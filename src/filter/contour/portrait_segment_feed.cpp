/*
 * Connects the segmentation registry to a segment component: it registers for one kind of mask and
 * returns a function that turns the registry's texture into one coverage byte per pixel.
 * Registration happens once, when the feed is made. The returned function keeps a shared state
 * with the last accepted texture, so an unchanged one is not converted again.
 */
#include "filter/contour/portrait_segment_feed.h"

#include <memory>
#include <vector>

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "platform/tamrixcore/texture_entity.h"
#include "value/function.h"
#include "value/table.h"

namespace glimmora::filter {
namespace {

constexpr std::int64_t kPortrait = detection_defined::faceSegType::CNNSEG_FULL;

// What the registry holds weakly for the feed: its judge, asking for a run every frame, and what the
// feed last handed over.
struct FeedState {
  value::TablePtr owner = value::Table::Make();
  value::FunctionPtr wants = value::MakeFunction(
      "NeedPortraitSegment", [](const value::Values&) { return value::Values{value::Bool(true)}; });
  // Only its address is compared; it is never dereferenced.
  const tamrixcore::TextureEntity* handed = nullptr;
  std::uint64_t handedRevision = 0;
};

}  // namespace

vision::SegmentComponent::Source PortraitSegmentFeed(detection::faceseg& registry) {
  auto state = std::make_shared<FeedState>();
  registry.RegisterSegJudgeFunc(kPortrait, value::Value(state->owner), state->wants);
  registry.SetSegMark(kPortrait, true);
  // The registry is held by reference and must outlive this function, while the captured state
  // keeps the judge and its owner alive.
  return [&registry, state](vision::SegmentComponent& segment) {
    const std::optional<detection::MaskAnswer> answer = registry.GetSegTexture(kPortrait);
    if (!answer || !answer->texture) return;
    const tamrixcore::TextureEntity& texture = *answer->texture;
    if (&texture == state->handed && texture.Revision() == state->handedRevision) return;
    const maths::vector2 size = texture.GetSize();
    const std::vector<std::uint8_t>& pixels = texture.Pixels();
    const auto width = static_cast<int>(size.x), height = static_cast<int>(size.y);
    // A negative side counts as 0, which ends the call on the next line.
    const std::size_t count = static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
    if (count == 0 || pixels.size() != count * 4) return;
    std::vector<std::uint8_t> coverage(count);
    // Takes the first of each pixel's four bytes: a 2 by 2 texture has 16 bytes, read at 0, 4, 8
    // and 12.
    for (std::size_t i = 0; i < count; ++i) coverage[i] = pixels[4 * i];
    // Remembered only once accepted, so a refused mask is tried again on the next call.
    if (segment.SetMaskCoverage(width, height, std::move(coverage))) {
      state->handed = &texture;
      state->handedRevision = texture.Revision();
    }
  };
}

}  // namespace glimmora::filter
