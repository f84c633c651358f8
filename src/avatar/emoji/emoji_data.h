#pragma once
// EmojiData: the expression record of one camera frame, the avatars' input: blend-shape weights by
// the tracker's own names, the gaze and the tongue value. Built fresh for each frame and owned by the
// caller; the avatar parts change `weights_dict` in place during the frame.
#include <map>
#include <string>
#include <string_view>

#include "maths/maths.h"

namespace glimmora::avatar::emoji {

struct EmojiData {
  // Blend-shape name to weight, one entry per blend shape the tracker reports.
  std::map<std::string, float, std::less<>> weights_dict;
  // The gaze in the head's frame, (0, 0, 1) straight ahead (see LookatOrAhead).
  maths::vector3 lookat{0.0f, 0.0f, 1.0f};
  float tongue = 0.0f;

  // The weight under a name; a missing name reads 0.
  float Weight(std::string_view name) const;
};

// Below this size (in every component) a gaze counts as missing.
inline constexpr float kMissingGaze = 0.00001f;

// The gaze a consumer uses: the record's, or (0, 0, 1) when every component is smaller than
// kMissingGaze in size.
maths::vector3 LookatOrAhead(const maths::vector3& lookat);

}  // namespace glimmora::avatar::emoji
