#pragma once
// What a worker is handed to read and decode one image: the file, confined to the folder it is opened
// beneath, and the bounds an image must keep to. Made on the script thread (where the file service
// and the image limits are), carried as one list value of a service call.
#include <optional>
#include <string_view>

#include "platform/corelib/beneath_open.h"
#include "platform/corelib/image_limits.h"
#include "platform/corelib/services/service_value.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::render {

struct ImageRequest {
  corelib::ConfinedPath file;
  corelib::ImageBounds bounds;
};

// The request for an operating-system or prefixed path; absent (logged by the file service) when the
// path is refused.
std::optional<ImageRequest> MakeImageRequest(runtime::Runtime& runtime, std::string_view path);

corelib::ServiceValue ToServiceValue(const ImageRequest& request);
// The request a value carries; absent for a value that is no request.
std::optional<ImageRequest> ImageRequestOf(const corelib::ServiceValue& value);

}  // namespace glimmora::render
