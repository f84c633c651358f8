#include "embedding/segmentation_masks.h"

#include <memory>
#include <vector>

#include "detection_defined/defined.h"
#include "embedding/picture_bounds.h"
#include "platform/corelib/image_limits.h"
#include "platform/mlservice/mask_boxes.h"
#include "platform/mlservice/service_feed.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::embedding {
namespace {

constexpr std::uint8_t kHairThreshold = 128;

// The ML service's type of the mask's kind (the portrait detector's service takes its key as it is).
std::int64_t NativeType(SegmentationMask::Kind kind) {
  if (kind == SegmentationMask::Kind::Portrait) return detection_defined::faceSegType::CNNSEG_FULL;
  return detection_defined::faceSegType::CNNSEG_FULL_HAIR + detection_defined::cppTypeOffset;
}

}  // namespace

bool HandSegmentationMask(runtime::Runtime& runtime, const SegmentationMask& mask, std::string& error) {
  if (mask.kind != SegmentationMask::Kind::Hair && mask.kind != SegmentationMask::Kind::Portrait) {
    error = "a mask of kind " + std::to_string(static_cast<int>(mask.kind)) + " is neither hair nor portrait";
    return false;
  }
  const int stride = mask.stride == 0 ? mask.width : mask.stride;
  if (mask.width < 1 || mask.height < 1 || !mask.data) {
    error = "a mask of " + std::to_string(mask.width) + "x" + std::to_string(mask.height) + " has no pixels";
    return false;
  }
  if (mask.stride < 0) {
    error = "a mask row has a negative stride of " + std::to_string(mask.stride);
    return false;
  }
  if (stride < mask.width) {
    error = "a mask row of " + std::to_string(stride) + " bytes is shorter than its width " +
            std::to_string(mask.width);
    return false;
  }
  error = PictureSizeRefusal(runtime.Get<corelib::ImageLimits>().Bounds(), mask.width, mask.height, 1);
  if (error.empty()) error = PlaneRefusal({mask.width, mask.height, mask.stride, mask.size}, "the mask");
  if (!error.empty()) return false;
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(static_cast<float>(mask.width), static_cast<float>(mask.height));
  stream->format = tamrixcore::PF_L8;
  stream->pixels.reserve(static_cast<std::size_t>(mask.width) * mask.height);
  for (int y = 0; y < mask.height; ++y) {
    const std::uint8_t* row = mask.data + static_cast<std::size_t>(y) * stride;
    stream->pixels.insert(stream->pixels.end(), row, row + mask.width);
  }
  mlservice::TypeFeed& feed = runtime.Get<mlservice::ServiceFeed>().For(NativeType(mask.kind));
  feed.run.array = mlservice::BoxAroundMask(*stream, kHairThreshold);
  feed.mask = std::move(stream);
  return true;
}

}  // namespace glimmora::embedding
