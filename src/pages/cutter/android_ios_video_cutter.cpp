#include "pages/cutter/android_ios_video_cutter.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "core/logging.h"
#include "engine/resources/device_resource.h"
#include "platform/tamrixcore/common_materials.h"
#include "platform/tamrixcore/metadata.h"
#include "render/nodes/parameter_slots.h"
#include "render/nodes/view_quad.h"
#include "value/table.h"
#include "value/text_form.h"

namespace glimmora::pages::cutter {
namespace {

// A size of two positive numbers.
std::optional<maths::vector2> SizeOf(const value::Value& size) {
  const std::optional<double> width = SizeComponent(size, 0).asNumber();
  const std::optional<double> height = SizeComponent(size, 1).asNumber();
  if (!width || !height || !(*width > 0) || !(*height > 0)) return std::nullopt;
  return maths::vector2(static_cast<float>(*width), static_cast<float>(*height));
}

// A texture name of the host's context: a whole number from 1 to 2^32 - 1.
std::optional<std::uint32_t> HostIdOf(const value::Value& texid) {
  const std::optional<std::int64_t> id = texid.asInteger();
  if (!id || *id <= 0 || *id > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) return std::nullopt;
  return static_cast<std::uint32_t>(*id);
}

tamrixcore::PixelStreamPtr PlaceholderStream() {
  auto stream = std::make_shared<tamrixcore::PixelStream>();
  stream->size = maths::vector2(kPlaceholderSide, kPlaceholderSide);
  stream->format = tamrixcore::PF_R8G8B8;
  stream->pixels.assign(std::size_t{kPlaceholderSide} * kPlaceholderSide * 3, 0);
  return stream;
}

}  // namespace

void AndroidIosVideoCutter::Initialize(const tamrixcore::CameraPtr& camera, const std::string&,
                                       const std::string&, const std::string&) {
  mCamTexStream = PlaceholderStream();
  mCamTexEntity = std::make_shared<tamrixcore::TextureEntity>();
  mCamTexEntity->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, mCamTexStream->size,
      tamrixcore::ToRGBA8(*mCamTexStream)));
  mCamTexEntity->SetKeepSource(true);
  mCamTexEntity->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  mCamTexEntity->CreateResource();
  publish_(engine::DeviceResource::DEVICE_CAPTURE, mCamTexEntity);
  node = std::make_shared<render::QuadNode>();
  node->CreateResource(tamrixcore::kImageBlitMaterial, false);
  if (!camera) return;
  node->SetSequence(camera->GetSequence());
  // The blit places the quad's corners through the camera: one unit in front of it the quad is scaled
  // to the camera's view, which it then fills.
  render::PlaceInFrontToFillView(*node, camera->GetCameraResolution(), kVideoQuadDepth);
}

bool AndroidIosVideoCutter::Update(double) {
  return true;
}

void AndroidIosVideoCutter::SetTexture(const value::Value& given, const value::Value& texid) {
  core::LOG("video size w: " + value::ToText(SizeComponent(given, 0)) +
            " h: " + value::ToText(SizeComponent(given, 1)));
  size = given;
  const std::optional<maths::vector2> extent = SizeOf(given);
  const std::optional<std::uint32_t> id = HostIdOf(texid);
  if (extent && id) {
    auto texture = std::make_shared<tamrixcore::TextureEntity>();
    texture->PushMetadata(
        std::make_shared<tamrixcore::TextureResourceMetadata>(*extent, *id, tamrixcore::PF_YUV420P, true));
    texture->CreateResource();
    auto stream = std::make_shared<tamrixcore::PixelStream>();
    stream->size = *extent;
    stream->format = tamrixcore::PF_YUV420P;
    stream->pixels = texture->GetSourceStream();
    mCamTexEntity = std::move(texture);
    mCamTexStream = std::move(stream);
    if (node) node->SetParameter(render::UniformSlot("TEXTURE_DIFFUSE"), value::Value(mCamTexEntity));
  } else {
    core::ERROR("empty size or texid");
  }
  Publish();
}

void AndroidIosVideoCutter::Publish() const {
  if (!mCamTexEntity) return;
  publish_(engine::DeviceResource::LAST_QUEUE_TEXTURE, mCamTexEntity);
  publish_(engine::DeviceResource::DEVICE_CAPTURE, mCamTexEntity);
}

}  // namespace glimmora::pages::cutter
