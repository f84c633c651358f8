/*
 * Answers the texture for a fractional frame index and asks ahead for the frame expected next.
 * Load rounds the index, updates the prediction, pushes the wanted and the predicted frame to the
 * service, then waits in Pop. TextureOf makes a texture from the answer and keeps it in made_
 * beside a weak reference to the decoded frame; once that reference expires, the texture is
 * discarded on a later answer.
 */
#include "render/textures/async_image_loader.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/corelib/services/services_system.h"
#include "render/services/image_loading_service.h"
#include "render/textures/numbered_pattern.h"
#include "runtime/runtime.h"

namespace glimmora::render {

namespace {

using corelib::ServiceValue;

std::vector<std::string> PathList(runtime::Runtime& runtime, const std::string& pathFormat,
                                  std::int64_t start, std::int64_t count) {
  const auto pattern = NumberedPattern::Parse(pathFormat, /*allowUnpadded=*/true);
  if (!pattern) {
    runtime.Get<corelib::ILogSystem>().Error(
        "AsyncImageLoader: the path format has no frame number (\"%03d\"): " + pathFormat);
    return {};
  }
  const corelib::IFileSystem& files = runtime.Get<corelib::IFileSystem>();
  std::vector<std::string> paths;
  // A name that cannot be resolved still takes its place as an empty string, so entry i stays
  // frame i; PushFrame refuses such an entry.
  for (std::int64_t i = 0; i < count; ++i)
    paths.push_back(files.PathAssembly(pattern->Name(start + i)).value_or(""));
  return paths;
}

std::vector<std::optional<ImageRequest>> RequestsOf(runtime::Runtime& runtime,
                                                    const std::vector<std::string>& paths) {
  std::vector<std::optional<ImageRequest>> requests;
  requests.reserve(paths.size());
  for (const std::string& path : paths)
    requests.push_back(path.empty() ? std::nullopt : MakeImageRequest(runtime, path));
  return requests;
}

corelib::ServiceProxyPtr MakeService(runtime::Runtime& runtime) {
  auto& services = runtime.Get<corelib::IServicesSystem>();
  RegisterImageLoadingService(services);
  return services.Create(kImageLoadingServiceModule);
}

}  // namespace

// Members are initialised in the order they are declared, so pathList_ is ready when requests_ is
// built from it. A negative count is taken as 0.
AsyncImageLoader::AsyncImageLoader(runtime::Runtime& runtime, const std::string& pathFormat,
                                   std::int64_t startNumber, std::int64_t count, bool loop)
    : log_(runtime.Get<corelib::ILogSystem>()),
      pathList_(PathList(runtime, pathFormat, startNumber, std::max<std::int64_t>(count, 0))),
      requests_(RequestsOf(runtime, pathList_)),
      count_(std::max<std::int64_t>(count, 0)),
      loop_(loop),
      service_(MakeService(runtime)) {}

AsyncImageLoader::AsyncImageLoader(const std::string& pathFormat, std::int64_t startNumber,
                                   std::int64_t count, bool loop)
    : AsyncImageLoader(runtime::Current(), pathFormat, startNumber, count, loop) {}

double AsyncImageLoader::Round(double index) const {
  // With a count of 10, index 12.5 becomes 2.5 when looping and 9 when not.
  if (loop_) return std::fmod(index, static_cast<double>(count_));
  return std::clamp(index, 0.0, static_cast<double>(count_ - 1));
}

void AsyncImageLoader::Predict(double index) {
  if (lastIndex_) {
    const double n = static_cast<double>(count_);
    // The inner remainder can be negative; adding n and taking the remainder again makes it a
    // forward step. With n = 10, going from 9 to 0 gives -9, then 1, and going from 5 to 4 gives
    // -1, then 9.
    const double step = std::fmod(std::fmod(index - *lastIndex_, n) + n, n);
    std::rotate(predictWindow_.begin(), predictWindow_.begin() + 1, predictWindow_.end());
    predictWindow_.back() = step;
    // The window starts as four ones, so a first step of 3 gives (1 + 1 + 1 + 3) / 4 = 1.5.
    predictInterval_ = std::accumulate(predictWindow_.begin(), predictWindow_.end(), 0.0) / 4.0;
  }
  lastIndex_ = index;
}

bool AsyncImageLoader::PushFrame(std::int64_t frame, const char* which) {
  const bool listed = frame >= 0 && frame < static_cast<std::int64_t>(pathList_.size());
  // requests_ has one entry per path, so the range check on pathList_ covers both lists.
  if (!listed || pathList_[frame].empty() || !requests_[frame]) {
    log_.Error(std::string(which) + " is nil: index = " + std::to_string(frame));
    return false;
  }
  if (service_)
    service_->Call("Push", {ServiceValue::string(pathList_[frame]), ServiceValue::integer(frame),
                            ToServiceValue(*requests_[frame])});
  lastPushed_.push_back(frame);
  return true;
}

tamrixcore::TexturePtr AsyncImageLoader::Load(double index) {
  lastPushed_.clear();
  // Leaves before Round, where a count of 0 would make fmod answer NaN and give clamp an upper
  // bound below its lower one.
  if (count_ == 0 || !std::isfinite(index)) {
    const auto frame = std::isfinite(index) ? static_cast<std::int64_t>(std::floor(index)) : 0;
    log_.Error("path1 is nil: index = " + std::to_string(frame));
    return nullptr;
  }
  const double rounded = Round(index);
  Predict(rounded);
  const auto frame = static_cast<std::int64_t>(std::floor(rounded));
  // The sum is rounded again so that a prediction past the end comes back into the sequence: with
  // a count of 10 and an interval of 1, index 9 predicts frame 0 when looping and frame 9 when
  // not.
  const auto predicted = static_cast<std::int64_t>(std::floor(Round(rounded + predictInterval_)));
  // The wanted frame is sent first, and its result alone decides whether to wait; a refused
  // prediction is just logged.
  const bool pushed = PushFrame(frame, "path1");
  PushFrame(predicted, "path2");
  if (!pushed || !service_) return nullptr;  // nothing brings this frame: do not wait for it
  return TextureOf(frame, service_->Call("Pop", {ServiceValue::integer(frame)}).GetFirst());
}

tamrixcore::TexturePtr AsyncImageLoader::TextureOf(std::int64_t frame, const corelib::ServiceValue& answer) {
  const corelib::PayloadPtr decoded = answer.asPayload();
  DropFramesTheServiceLetGo(frame);
  if (!decoded) return nullptr;
  Made& made = made_[frame];
  // A frame that was dropped and decoded again arrives as a different payload, so a mismatch means
  // the held texture belongs to an earlier decoding and has to be replaced.
  if (made.decoded.lock() != decoded || !made.texture) {
    if (made.texture) made.texture->Discard();
    made.decoded = decoded;
    made.texture = std::dynamic_pointer_cast<tamrixcore::TextureEntity>(decoded->MakeOnScriptThread());
  }
  return made.texture;
}

void AsyncImageLoader::DropFramesTheServiceLetGo(std::int64_t keep) {
  for (auto it = made_.begin(); it != made_.end();) {
    // The requested frame's entry is spared even when its decoded image has expired, because
    // TextureOf compares and replaces that one itself when an answer came.
    if (it->first == keep || !it->second.decoded.expired()) {
      ++it;
      continue;
    }
    if (it->second.texture) it->second.texture->Discard();
    it = made_.erase(it);
  }
}

}  // namespace glimmora::render
