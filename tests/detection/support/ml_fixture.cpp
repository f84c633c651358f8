#include "detection/support/ml_fixture.h"

#include "core/global_flags.h"

namespace glimmora::detection::testing {

FlagScope::FlagScope(std::string_view name, bool set)
    : name_(name), previous_(core::GlobalFlags().rawget(name)) {
  core::SetFlag(name_, set ? value::Bool(true) : value::Value());
}

FlagScope::~FlagScope() {
  core::SetFlag(name_, previous_);
}

tamrixcore::PixelStreamPtr CameraFrame(int width, int height) {
  return tamrixcore::MakeConstStream(width, height, tamrixcore::PF_R8G8B8A8, 90);
}

tamrixcore::PixelStreamPtr Ramp(int width, int height) {
  auto mask = std::make_shared<tamrixcore::PixelStream>();
  mask->size = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  mask->format = tamrixcore::PF_L8;
  mask->pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < mask->pixels.size(); ++i) mask->pixels[i] = static_cast<std::uint8_t>(i % 251);
  return mask;
}

}  // namespace glimmora::detection::testing
