/*
 * Answers a detection source's questions from services of the runtime instead of from a host's
 * arrays. Landmarks are read from the detector registry on each call, and the camera picture is
 * taken from one lazily made texture that refers to a resource by name. Offers tells callers which
 * operations to expect.
 */
#include "detection_sources/preview_video_detect.h"

#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "detection_sources/detection_names.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/metadata.h"

namespace glimmora::detection_sources {
namespace {

constexpr SourceOperations kPreviewOperations = {
    SourceOperation::GetPixelFacekeypointArray, SourceOperation::GetVideoFrame, SourceOperation::isAction,
    SourceOperation::GetNewFaceLandMark, SourceOperation::SetFaces};

}  // namespace

bool previewvideodetect::Offers(SourceOperation operation) const {
  return kPreviewOperations.Has(operation);
}

std::optional<PixelPoints> previewvideodetect::GetPixelFacekeypointArray() {
  using detection_defined::detectType::Face;
  using detection_defined::MLDataType::FACE_LANDMARK;
  faceseg& registry = runtime_.Get<faceseg>();
  PixelPoints points;
  // A missing detector gives an empty array rather than no value.
  if (!registry.Find(Face)) return points;
  const std::int64_t count = registry.GetCount(Face, FACE_LANDMARK);
  // The registry numbers faces from 1, and a face without data adds no points.
  for (std::int64_t i = 1; i <= count; ++i) {
    const std::vector<double> list = registry.GetData(Face, i, FACE_LANDMARK).value_or(std::vector<double>{});
    for (std::size_t k = 0; k + 1 < list.size(); k += 2)
      points.push_back({static_cast<float>(list[k]), static_cast<float>(list[k + 1])});
  }
  return points;
}

tamrixcore::PixelStreamPtr previewvideodetect::GetVideoFrame() {
  // The texture holds only a reference by name, so it is made once and resolved again on each call
  // to pick up what is published at that time.
  if (!texture_) {
    texture_ = std::make_shared<tamrixcore::TextureEntity>();
    texture_->PushMetadata(std::make_shared<tamrixcore::TextureReferenceMetadata>(
        std::string(engine::DeviceResource::DEVICE_CAPTURE)));
    texture_->CreateResource();
  }
  auto shown = texture_->Resolve();
  if (!shown || shown->Pixels().empty()) return nullptr;
  // Each call builds a new stream object, so callers should not compare streams to detect a new
  // picture.
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = shown->GetSize();
  stream->format = tamrixcore::PF_R8G8B8A8;
  stream->pixels = shown->Pixels();
  return stream;
}

// The size belongs to the runtime, not to this source, and is shared with whatever else asks the
// runtime for it.
FaceFrameSize* previewvideodetect::SharedFrameSize() {
  return &runtime_.Get<FaceFrameSize>();
}

}  // namespace glimmora::detection_sources
