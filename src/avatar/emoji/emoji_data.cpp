#include "avatar/emoji/emoji_data.h"

#include <cmath>

namespace glimmora::avatar::emoji {

float EmojiData::Weight(std::string_view name) const {
  const auto it = weights_dict.find(name);
  return it == weights_dict.end() ? 0.0f : it->second;
}

maths::vector3 LookatOrAhead(const maths::vector3& lookat) {
  const bool missing = std::abs(lookat.x) < kMissingGaze && std::abs(lookat.y) < kMissingGaze &&
                       std::abs(lookat.z) < kMissingGaze;
  return missing ? maths::vector3(0.0f, 0.0f, 1.0f) : lookat;
}

}  // namespace glimmora::avatar::emoji
