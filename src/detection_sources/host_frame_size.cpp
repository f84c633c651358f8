/*
 * Reads a two-number list as a frame size, or refuses it whole.
 */
#include "detection_sources/host_frame_size.h"

#include "value/table.h"

namespace glimmora::detection_sources {

std::optional<detection::FrameSize> HostFrameSize(const value::Value& size) {
  const value::TablePtr list = size.asTable();
  if (!list) return std::nullopt;
  // List positions count from 1: {1280, 720} gives width 1280 and height 720.
  const std::optional<double> width = list->rawget(1).asNumber(), height = list->rawget(2).asNumber();
  if (!width || !height) return std::nullopt;
  return detection::FrameSize(static_cast<float>(*width), static_cast<float>(*height));
}

}  // namespace glimmora::detection_sources
