#pragma once
// image_loading_service: the service of one AsyncImageLoader. It keeps the four most recently used
// frames of its sequence decoded (least recently used first) and a list of Pop calls waiting for a
// frame that is not there yet:
//
//   Push (path, frame index)  a cached frame moves to the most recently used end, nothing else. Any
//     other frame is decoded at once (the least recently used of four is dropped first), cached at
//     that end, and every waiting Pop for it is resumed, in the order they came.
//   Pop (frame index) -> the frame's texture or nothing. A hit answers at once and does not count as
//     use. A miss logs "ImageLoadingService:Pop cache missed: " with the index and suspends the call
//     until a Push brings the frame; the service runs its next calls meanwhile. No wait is unbounded:
//     past the services' time-out the Pop gives up, logged, and answers nothing.
//   Clear () -> true  empties the cache and wakes every waiting Pop (each answers nothing).
//   Cached () -> the cached frame indexes, least recently used first.
//
// A texture crosses as its decoded image (DecodedTexture, wrap TW_CLAMP_TO_BORDER both ways, made
// JT_SYNCHRONOUS on the script side); a file that cannot be read is cached and answered like any
// other, as a texture whose creation failed. Cache and wait list are touched only inside the service.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/corelib/services/service_context.h"
#include "platform/corelib/services/service_module.h"
#include "platform/corelib/services/services_system.h"
#include "render/services/decoded_texture.h"

namespace glimmora::render {

inline constexpr std::string_view kImageLoadingServiceModule =
    "tamrixutility.async_image_loader.image_loading_service";

class ImageLoadingService : public corelib::ServiceModule {
 public:
  static constexpr std::size_t MAX_TEXTURE_COUNT = 4;

  ImageLoadingService();

 private:
  struct Cached {
    std::int64_t index;
    std::shared_ptr<const DecodedTexture> texture;
  };
  struct Waiter {
    std::shared_ptr<corelib::Context> context;
    std::int64_t index;
  };

  corelib::ServiceValues Push(const corelib::ServiceValues& args);
  corelib::ServiceValues Pop(const corelib::ServiceValues& args);
  corelib::ServiceValues Clear();
  corelib::ServiceValues CachedIndexes() const;
  std::vector<Cached>::iterator Find(std::int64_t index);
  void ResumeWaitersFor(std::int64_t index);
  corelib::ServiceValues Answer(std::int64_t index);

  std::vector<Cached> cache_;  // least recently used first
  std::vector<Waiter> waiters_;
};

// Registers the module with the services system (once; later calls change nothing).
void RegisterImageLoadingService(corelib::IServicesSystem& services);

}  // namespace glimmora::render
