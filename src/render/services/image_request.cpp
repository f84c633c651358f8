/*
 * Packs a confined file and its image bounds into one list value for a service call, and unpacks
 * them on the other side. ToServiceValue and ImageRequestOf must agree on the four items and their
 * order: folder, relative path, side bound, byte budget.
 */
#include "render/services/image_request.h"

#include <limits>

#include "platform/corelib/file_system.h"
#include "runtime/runtime.h"

namespace glimmora::render {

using corelib::ServiceValue;

std::optional<ImageRequest> MakeImageRequest(runtime::Runtime& runtime, std::string_view path) {
  std::optional<corelib::ConfinedPath> file =
      runtime.Get<corelib::IFileSystem>().ConfinePackageFile(path, "image");
  if (!file) return std::nullopt;
  return ImageRequest{std::move(*file), runtime.Get<corelib::ImageLimits>().Bounds()};
}

ServiceValue ToServiceValue(const ImageRequest& request) {
  return ServiceValue::list(
      {ServiceValue::string(request.file.folder), ServiceValue::string(request.file.relative),
       ServiceValue::integer(request.bounds.maxSide),
       ServiceValue::integer(static_cast<std::int64_t>(request.bounds.maxDecodedBytes))});
}

std::optional<ImageRequest> ImageRequestOf(const ServiceValue& value) {
  const corelib::ServiceValues* items = value.asList();
  if (!items || items->size() != 4) return std::nullopt;
  const std::string* folder = (*items)[0].asString();
  const std::string* relative = (*items)[1].asString();
  const std::optional<std::int64_t> side = (*items)[2].asInteger();
  const std::optional<std::int64_t> budget = (*items)[3].asInteger();
  // The ranges are checked before the casts below: a side of 3000000000 does not fit a 32-bit int,
  // and a budget of -1 would become a huge unsigned number. A budget of 0 is accepted, a side of 0
  // is not.
  if (!folder || !relative || !side || !budget || *side <= 0 || *side > std::numeric_limits<int>::max() ||
      *budget < 0)
    return std::nullopt;
  return ImageRequest{{*folder, *relative}, {static_cast<int>(*side), static_cast<std::uint64_t>(*budget)}};
}

}  // namespace glimmora::render
