#pragma once
// The frame size a host hands with its camera texture (SetVideoTexture's first argument, for the
// detection source's SetTexture): a {width, height} list.
#include <optional>

#include "detection/records/frame_size.h"
#include "value/value.h"

namespace glimmora::detection_sources {

// The list's first and second numbers; nothing when it is no list or either is no number.
std::optional<detection::FrameSize> HostFrameSize(const value::Value& size);

}  // namespace glimmora::detection_sources
