/*
 * Describes a colour target with read usage and creates it at once, so a caller gets either a
 * created target or null.
 */
#include "filter/sparkle/readable_target.h"

#include <string>

#include "core/logging.h"
#include "render/targets/color_target.h"

namespace glimmora::filter {

tamrixcore::RenderTargetPtr MakeReadableTarget(const maths::vector2& size) {
  auto target = render::DescribeColorTarget({.size = size, .usage = tamrixcore::TU_READ});
  if (!target->CreateResource()) {
    core::ERROR("a readable target of " + std::to_string(size.x) + " x " + std::to_string(size.y) +
                " could not be made");
    return nullptr;
  }
  return target;
}

}  // namespace glimmora::filter
