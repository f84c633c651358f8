#include "render/textures/emptyimage.h"

#include <vector>

#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"

namespace glimmora::render::emptyimage {

namespace {

struct Kept {
  tamrixcore::TexturePtr image;
};
constexpr char kKeptKey = 0;

Kept& KeptImage() {
  return runtime::Current().Local<Kept>(&kKeptKey, [] { return Kept{}; });
}

// The pixel stream: pixels (1, 1) to (4, 1), every one (0, 0, 0, 0).
std::vector<std::uint8_t> TransparentPixels() {
  return std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4, 0);
}

}  // namespace

void Initialize() {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      maths::vector2(kWidth, kHeight), TransparentPixels(), tamrixcore::PF_R8G8B8A8));
  texture->SetWrap(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE);
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  KeptImage().image = std::move(texture);
}

tamrixcore::TexturePtr GetImage() {
  return KeptImage().image;
}

}  // namespace glimmora::render::emptyimage
