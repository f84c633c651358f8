/*
 * Holds what the video sources share: the default publisher and the reading of a size.
 */
#include "pages/cutter/video_source.h"

#include <cstdint>

#include "engine/resources/device_resource.h"
#include "value/table.h"

namespace glimmora::pages::cutter {

TexturePublisher DevicePublisher() {
  return [](std::string_view name, const tamrixcore::TexturePtr& texture) {
    engine::DeviceResource::PushDeviceResource(name, value::Value(texture));
  };
}

value::Value SizeComponent(const value::Value& size, int index) {
  // List entries count from 1, so index 0 reads entry 1. A list is tried before a 2-vector.
  if (const value::TablePtr list = size.asTable()) return list->rawget(std::int64_t{index + 1});
  if (const maths::vector2* v = size.as<maths::vector2>()) return value::Num(index == 0 ? v->x : v->y);
  return {};
}

}  // namespace glimmora::pages::cutter
