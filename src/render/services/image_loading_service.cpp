/*
 * Keeps a small cache of decoded frames and lets a call for a frame that is not there yet wait
 * until another call brings it. Pop lists its context in waiters_ and suspends; Push decodes and
 * caches a frame, then resumes the contexts waiting for that index, and Clear resumes them all.
 * The frame itself is not handed over on waking: a resumed Pop looks in the cache again and
 * answers with what it finds there.
 */
#include "render/services/image_loading_service.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/corelib/services/service_log.h"
#include "render/services/image_request.h"

namespace glimmora::render {

using corelib::ServiceArg;
using corelib::ServiceValue;
using corelib::ServiceValues;

namespace {

// The frame at `path`, read as the request says (a plain path with the project's bounds without one).
std::shared_ptr<const DecodedTexture> Decode(const std::string& path,
                                             const std::optional<ImageRequest>& request) {
  TextureRequestFlags flags;
  flags.wrap = tamrixcore::TW_CLAMP_TO_BORDER;
  flags.synchronous = true;
  tamrixcore::DecodedImage image;
  // An exception that left Push here would skip the caching and the resuming of the calls that
  // wait for this frame, so it is turned into an image that carries the error text.
  try {
    const ImageRequest taken = request.value_or(ImageRequest{{{}, path}, {}});
    image = tamrixcore::DecodeImageFile(taken.file, taken.bounds, false);
  } catch (const std::exception& e) {
    image = tamrixcore::DecodedImage{};
    image.error = e.what();  // out of memory and the like: cached as a failed texture
  }
  return std::make_shared<const DecodedTexture>(path, flags, std::move(image));
}

}  // namespace

ImageLoadingService::ImageLoadingService() {
  Define("Push", [this](const ServiceValues& args) { return Push(args); });
  Define("Pop", [this](const ServiceValues& args) { return Pop(args); });
  Define("Clear", [this](const ServiceValues&) { return Clear(); });
  Define("Cached", [this](const ServiceValues&) { return CachedIndexes(); });
}

std::vector<ImageLoadingService::Cached>::iterator ImageLoadingService::Find(std::int64_t index) {
  return std::find_if(cache_.begin(), cache_.end(), [&](const Cached& c) { return c.index == index; });
}

ServiceValues ImageLoadingService::Push(const ServiceValues& args) {
  const std::string* path = ServiceArg(args, 0).asString();
  const auto index = ServiceArg(args, 1).asInteger();
  if (!path || !index) {
    corelib::ServiceLogError("ImageLoadingService:Push needs a path and a frame index");
    return {};
  }
  if (auto hit = Find(*index); hit != cache_.end()) {
    // The other entries keep their order: with 5, 6, 7, 8 cached, a hit on 6 gives 5, 7, 8, 6.
    std::rotate(hit, hit + 1, cache_.end());  // to the most recently used end
    return {};
  }
  // Dropping the front entry before adding keeps the cache within its limit: with 5, 7, 8, 6 held,
  // a Push of 9 drops 5 and leaves 7, 8, 6, 9.
  if (cache_.size() >= MAX_TEXTURE_COUNT) cache_.erase(cache_.begin());
  cache_.push_back({*index, Decode(*path, ImageRequestOf(ServiceArg(args, 2)))});
  // This has to follow the caching, since a resumed Pop searches the cache for the frame.
  ResumeWaitersFor(*index);
  return {};
}

void ImageLoadingService::ResumeWaitersFor(std::int64_t index) {
  // The matching waiters are moved out of the list before the first is resumed, so waiters_ is not
  // being walked should a resumed call change it.
  std::vector<Waiter> resumed;
  std::erase_if(waiters_, [&](Waiter& w) {
    if (w.index != index) return false;
    resumed.push_back(std::move(w));
    return true;
  });
  for (Waiter& w : resumed) w.context->Resume();
}

ServiceValues ImageLoadingService::Answer(std::int64_t index) {
  auto hit = Find(index);
  if (hit == cache_.end()) return {};
  return {ServiceValue::payload(hit->texture)};
}

ServiceValues ImageLoadingService::Pop(const ServiceValues& args) {
  const auto index = ServiceArg(args, 0).asInteger();
  if (!index) {
    corelib::ServiceLogError("ImageLoadingService:Pop needs a frame index");
    return {};
  }
  if (Find(*index) != cache_.end()) return Answer(*index);
  corelib::ServiceLogInfo("ImageLoadingService:Pop cache missed: " + std::to_string(*index));
  auto context = corelib::Context::GetServiceContext();
  // Listed before the suspension, because Push and Clear reach a suspended call through waiters_.
  waiters_.push_back({context, *index});
  if (!context->Pasue()) {  // nobody brought the frame in time (logged): stop waiting for it
    // Matched by context and not by index, so other calls waiting for the same frame keep their
    // place.
    std::erase_if(waiters_, [&](const Waiter& w) { return w.context == context; });
    corelib::ServiceLogError("ImageLoadingService:Pop gave up waiting for frame " + std::to_string(*index));
    return {};
  }
  // The answer is empty when Clear did the waking, or when the frame was dropped again before this
  // call went on.
  return Answer(*index);
}

ServiceValues ImageLoadingService::Clear() {
  cache_.clear();
  std::vector<Waiter> woken = std::exchange(waiters_, {});
  for (Waiter& w : woken) w.context->Resume();
  return {ServiceValue::boolean(true)};
}

ServiceValues ImageLoadingService::CachedIndexes() const {
  ServiceValues indexes;
  for (const Cached& c : cache_) indexes.push_back(ServiceValue::integer(c.index));
  // The indexes travel as one list value, so an empty cache answers an empty list and not an
  // absent value.
  return {ServiceValue::list(std::move(indexes))};
}

void RegisterImageLoadingService(corelib::IServicesSystem& services) {
  if (services.HasModule(kImageLoadingServiceModule)) return;
  services.RegisterModule(std::string(kImageLoadingServiceModule),
                          [] { return std::make_unique<ImageLoadingService>(); });
}

}  // namespace glimmora::render
