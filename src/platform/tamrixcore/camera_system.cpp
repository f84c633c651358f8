/*
 * Runs a small state machine around a device camera and turns the device's frames into streams for
 * the caller. Opening and then starting the preview lets frames through; the pipeline's entity
 * list and running flag are kept beside that status. Pre-processing values travel in two steps:
 * the component stores them, and the camera works from its own copy, taken on refresh, so a setter
 * alone changes no frame. A pull asks the device's capture function for a frame, rescales it if
 * the copied output size calls for it, and keeps its face points when the pipeline wants them.
 */
#include "platform/tamrixcore/camera_system.h"

#include <algorithm>
#include <cmath>

#include "platform/tamrixcore/component_factory.h"
#include "platform/tamrixcore/engine_type.h"
#include "value/class_builder.h"

namespace glimmora::tamrixcore {
namespace {

bool Has(const std::vector<ProcessEntityInfo>& entities, ProcessEntityType type) {
  return std::any_of(entities.begin(), entities.end(),
                     [type](const ProcessEntityInfo& e) { return e.GetType() == type; });
}

// The picture at the size, each pixel the source pixel under its centre.
void ScaleInto(const PixelStream& from, maths::vector2 size, PixelStream& to) {
  // Both sizes must be at least one pixel, since they serve as divisors and as the upper bound of
  // the source index. Rows are packed without padding.
  const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  const int fw = static_cast<int>(from.size.x), fh = static_cast<int>(from.size.y);
  const int bytes = BytesPerPixel(from.format);
  to.size = size;
  to.format = from.format;
  to.pixels.resize(static_cast<std::size_t>(w) * h * bytes);
  for (int y = 0; y < h; ++y) {
    // Adding 0.5 samples at the pixel's centre: scaling 2 rows up to 4 gives 0.25, 0.75, 1.25 and
    // 1.75, so source rows 0, 0, 1, 1. The min keeps rounding from reaching past the last row.
    const int sy = std::min(fh - 1, static_cast<int>((y + 0.5) * fh / h));
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(fw - 1, static_cast<int>((x + 0.5) * fw / w));
      std::copy_n(&from.pixels[(static_cast<std::size_t>(sy) * fw + sx) * bytes], bytes,
                  &to.pixels[(static_cast<std::size_t>(y) * w + x) * bytes]);
    }
  }
}

}  // namespace

const value::NativeTypeRecord& PreprocessComponent::Type() {
  static const value::NativeTypePtr record =
      MakeEngineType("PreprocessComponent", &IComponent::Type(), ComponentFactory(CT_PREPROCESS));
  return *record;
}

void PreprocessComponent::SetVornParams(bool enableVnr, float vnrLightValue, bool enableVls, float vlsScale,
                                        bool vlsFullRange) {
  parameters_.enableVnr = enableVnr;
  parameters_.vnrLightValue = vnrLightValue;
  parameters_.enableVls = enableVls;
  parameters_.vlsScale = vlsScale;
  parameters_.vlsFullRange = vlsFullRange;
}

void InstallPreprocessComponent(value::ClassTable& classes) {
  RegisterComponentType(CT_PREPROCESS, PreprocessComponent::Type(), [](const std::shared_ptr<Node>& host) {
    return std::make_shared<PreprocessComponent>(host);
  });
  using C = PreprocessComponent;
  value::ClassBuilder<C>(classes)
      .Method("SetOutputSize", &C::SetOutputSize)
      .Method("SetFaceSmoothParams", &C::SetFaceSmoothParams)
      .Method("SetVornParams", &C::SetVornParams)
      .Method("SetResultCallBack", &C::SetResultCallBack);
}

std::string CameraDevice::DefaultDescription() {
  return R"({"id": "0", "pos": 0, "t": 1, "chs": {"z": true, "sz": false, "maxz": 8, "zval": 1, )"
         R"("preSizes": [{"w": 1280, "h": 720}, {"w": 640, "h": 480}]}})";
}

bool CameraSystem::Open(const std::string& id) {
  if (id != device_.id) return false;
  // Only a closed camera changes state here, so opening one that already previews succeeds without
  // interrupting it.
  if (status_ == kClosed) status_ = kOpened;
  return true;
}

bool CameraSystem::Close() {
  const bool wasOpen = status_ != kClosed;
  status_ = kClosed;
  return wasOpen;
}

bool CameraSystem::StartPreview() {
  if (status_ == kClosed) return false;
  status_ = kPreviewing;
  return true;
}

bool CameraSystem::PiplineStop() {
  if (!running_) return false;
  running_ = false;
  return true;
}

bool CameraSystem::AddPiplineProcessEntity(const ProcessEntityInfo& entity) {
  if (entity.GetType() == PET_NONE) return false;
  // Checking against the entities already stored keeps the list in dependency order: one that
  // depends on PET_TRANSFORM is refused until a PET_TRANSFORM entity has been added.
  for (ProcessEntityType type : entity.GetDependTypes())
    if (!Has(entities_, type)) return false;
  entities_.push_back(entity);
  return true;
}

bool CameraSystem::PiplineStart() {
  if (status_ != kPreviewing || entities_.empty()) return false;
  running_ = true;
  return true;
}

bool CameraSystem::ApplyParameter(const value::Value& parameter) {
  parameters_.push_back(parameter);
  return true;
}

value::Value CameraSystem::QueryParameter(const value::Value&) {
  // Searches from the newest entry back and skips values that are not text: after "a" and then a
  // number, the answer is still "a". The argument plays no part.
  for (auto it = parameters_.rbegin(); it != parameters_.rend(); ++it)
    if (it->isString()) return *it;
  return value::Value("");
}

bool CameraSystem::SetCameraListener(const value::Value& listener) {
  listeners_.push_back(listener);
  return true;
}

bool CameraSystem::RefreshBufferToRender() {
  // Copies the values whatever the status is. Once the component has expired, the values applied
  // last stay in force.
  if (const std::shared_ptr<PreprocessComponent> component = preprocess_.lock())
    applied_ = component->Parameters();
  return status_ == kPreviewing;
}

bool CameraSystem::UpdateTextureStream(PixelStreamPtr& stream) {
  if (status_ != kPreviewing || !device_.capture) return false;
  std::optional<CameraFrame> frame = device_.capture();
  // Every check comes before the first write to the stream, which is why a failed pull leaves it
  // as it was.
  if (!frame || !frame->image || !IsWellFormed(*frame->image)) return false;
  const std::optional<maths::vector2>& size = applied_.outputSize;
  // Requiring at least 1 on each side means the floor below cannot yield an empty picture; 640.5
  // becomes 640.
  if (size && size->x >= 1 && size->y >= 1 && *size != frame->image->size) {
    stream = nullptr;  // the caller's hold on an earlier scaled frame must not keep it from reuse
    std::shared_ptr<PixelStream> scaled = FreeScaledFrame();
    ScaleInto(*frame->image, maths::vector2(std::floor(size->x), std::floor(size->y)), *scaled);
    stream = std::move(scaled);
  } else {
    stream = std::move(frame->image);
  }
  if (running_ && Has(entities_, PET_FACE_POINT106)) facePoints_ = std::move(frame->facePoints);
  return true;
}

bool CameraSystem::UpdateTextureStream(PixelStream& stream) {
  PixelStreamPtr pulled;
  if (!UpdateTextureStream(pulled)) return false;
  stream = *pulled;
  return true;
}

std::shared_ptr<PixelStream> CameraSystem::FreeScaledFrame() {
  for (const std::shared_ptr<PixelStream>& frame : scaled_)
    if (frame && frame.use_count() == 1) return frame;
  // With no free frame, the slots are replaced in turn (0, 1, 0, ...). A replaced frame lives on
  // with its holders but is no longer reused here.
  std::shared_ptr<PixelStream>& slot = scaled_[nextScaled_++ % scaled_.size()];
  slot = std::make_shared<PixelStream>();
  return slot;
}

}  // namespace glimmora::tamrixcore
