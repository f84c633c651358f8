#pragma once
// The test entries' CreateCameras(near, far, pos, lookat, up) operation over their camera maker, for
// Bind: a call without all five (two numbers, three vectors) is refused with the error `who` +
// "CreateCameras needs near, far and three vectors (pos, lookat, up)" and makes nothing.
#include <optional>
#include <string>
#include <utility>

#include "core/logging.h"
#include "maths/maths.h"

namespace glimmora::avatar::entries {

template <class F>
auto CreateCamerasOperation(std::string who, F create) {
  return [who = std::move(who), create = std::move(create)](
             std::optional<float> nearPlane, std::optional<float> farPlane, std::optional<maths::vector3> pos,
             std::optional<maths::vector3> lookat, std::optional<maths::vector3> up) {
    if (!nearPlane || !farPlane || !pos || !lookat || !up) {
      core::ERROR(who + "CreateCameras needs near, far and three vectors (pos, lookat, up)");
      return;
    }
    create(*nearPlane, *farPlane, *pos, *lookat, *up);
  };
}

}  // namespace glimmora::avatar::entries
