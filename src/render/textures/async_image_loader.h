#pragma once
// AsyncImageLoader: the texture of any frame of a numbered image sequence, by index, at the moment it
// is asked, while a service of its own (image_loading_service, one per loader) decodes the frames and
// the loader guesses which one comes next.
//
// Load (index) rounds the index (with loop: its remainder by the count, sign and fraction kept;
// without: clamped to 0 .. count - 1), appends the forward step from the previous index (from 0 up to
// the count; a step back of one is count - 1) to a window of the last four steps, whose mean is the
// predicted step, asks the service for the frame and the predicted frame (Push, Push) and answers the
// frame's texture (Pop), waiting for it. Entry i of the path list is the path format with the number
// start number + i written in, resolved through the core file service.
//
// A frame without a path (an index outside the list, an unset prefix, a count of 0) is not asked
// for: "path1 is nil: index = " (the frame) or "path2 is nil: index = " (the predicted frame) is
// logged with its number, and a frame that was not asked for answers nothing at once instead of
// waiting for a frame that can never come.
//
// The textures are made on the script thread from the frames the service holds, once per frame it
// decoded: a frame the service dropped from its cache is discarded here too.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/corelib/services/service_proxy.h"
#include "platform/tamrixcore/texture_entity.h"
#include "render/services/image_request.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::corelib {
class ILogSystem;
}

namespace glimmora::render {

class AsyncImageLoader {
 public:
  // A loader of the runtime's: it resolves the paths with its file service, logs to its log and asks
  // its image-loading service.
  AsyncImageLoader(runtime::Runtime& runtime, const std::string& pathFormat, std::int64_t startNumber,
                   std::int64_t count, bool loop);
  // The same for the current runtime.
  AsyncImageLoader(const std::string& pathFormat, std::int64_t startNumber, std::int64_t count, bool loop);
  AsyncImageLoader(const AsyncImageLoader&) = delete;
  AsyncImageLoader& operator=(const AsyncImageLoader&) = delete;

  tamrixcore::TexturePtr Load(double index);

  const std::vector<std::string>& pathList() const { return pathList_; }
  std::int64_t count() const { return count_; }
  bool loop() const { return loop_; }
  const std::array<double, 4>& predictWindow() const { return predictWindow_; }
  double predictInterval() const { return predictInterval_; }
  std::optional<double> lastIndex() const { return lastIndex_; }
  // The frames the last Load asked the service for, in the order sent.
  const std::vector<std::int64_t>& lastPushed() const { return lastPushed_; }
  const corelib::ServiceProxyPtr& service() const { return service_; }

 private:
  double Round(double index) const;
  void Predict(double index);
  bool PushFrame(std::int64_t frame, const char* which);
  tamrixcore::TexturePtr TextureOf(std::int64_t frame, const corelib::ServiceValue& answer);
  void DropFramesTheServiceLetGo(std::int64_t keep);

  corelib::ILogSystem& log_;
  std::vector<std::string> pathList_;
  std::vector<std::optional<ImageRequest>> requests_;  // how each frame is read, beside its path
  std::int64_t count_;
  bool loop_;
  corelib::ServiceProxyPtr service_;
  std::array<double, 4> predictWindow_{1.0, 1.0, 1.0, 1.0};
  double predictInterval_ = 1.0;
  std::optional<double> lastIndex_;
  std::vector<std::int64_t> lastPushed_;

  struct Made {
    std::weak_ptr<const corelib::ServicePayload> decoded;
    tamrixcore::TexturePtr texture;
  };
  std::map<std::int64_t, Made> made_;
};

}  // namespace glimmora::render
