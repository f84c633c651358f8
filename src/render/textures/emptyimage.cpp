/*
 * Builds a small transparent texture and keeps it in storage local to the runtime, where
 * Initialize replaces it and GetImage reads it. Initialize therefore has to run before anything
 * that shows the image.
 */
#include "render/textures/emptyimage.h"

#include <vector>

#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/metadata.h"
#include "runtime/runtime.h"

namespace glimmora::render::emptyimage {

namespace {

struct Kept {
  tamrixcore::TexturePtr image;
};
// Serves by its address only, as the key of the runtime's slot.
constexpr char kKeptKey = 0;

Kept& KeptImage(runtime::Runtime& runtime) {
  return runtime.Local<Kept>(&kKeptKey, [] { return Kept{}; });
}

// The pixel stream: pixels (1, 1) to (4, 1), every one (0, 0, 0, 0).
std::vector<std::uint8_t> TransparentPixels() {
  // Four bytes per pixel, so 4 x 1 x 4 = 16 zero bytes.
  return std::vector<std::uint8_t>(std::size_t{kWidth} * kHeight * 4, 0);
}

}  // namespace

void Initialize(runtime::Runtime& runtime) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>(runtime.Get<tamrixcore::Engine>());
  // Usage TU_WRITE, the values 1 and false, clamped to its edges, linear filters; PF_R8G8B8A8.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_WRITE, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(kWidth, kHeight), TransparentPixels()));
  // Set before CreateResource so that the texture is created within that call, not later.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  KeptImage(runtime).image = std::move(texture);
}

tamrixcore::TexturePtr GetImage(runtime::Runtime& runtime) {
  return KeptImage(runtime).image;
}

}  // namespace glimmora::render::emptyimage
