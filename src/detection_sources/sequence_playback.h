#pragma once
// What the desktop sources that play recorded images share: the sequence player (30 frames per
// second, looping from image 1, no alpha images) over a blit material of the defaults, filed in the
// render queue, and the image number it reports.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "detection_sources/detection_names.h"
#include "platform/corelib/services/service_reply.h"
#include "platform/tamrixcore/pixel_stream.h"
#include "render/queue/render_queue.h"
#include "render/textures/sequence_animation.h"
#include "runtime/runtime.h"

namespace glimmora::corelib {
class IFileSystem;
}  // namespace glimmora::corelib

namespace glimmora::detection_sources {

// Where the player and its point renders go: the Input layer, or the queue's Before operation.
enum class PlaybackPlace { Input, Before };

void FileInQueue(render::RenderQueue& queue, PlaybackPlace place, const render::FiledObject& object);

class RecordedPlayback {
 public:
  static constexpr double kFps = 30.0;

  // A new player with the material under `materialKey` of the defaults, standing where the queue's
  // main camera sees it fill the view, playing imagedoc + "/" + imagefile (keeping the decoded pixels
  // when asked) with the runtime's services. A folder that does not exist (resolved by the runtime's
  // file service) is logged under `source`'s name and nothing plays.
  void Start(runtime::Runtime& runtime, render::RenderQueue& queue, PlaybackPlace place,
             const char* materialKey, const std::string& source, const std::string& imagedoc,
             const std::string& imagefile, bool keep);
  // Advances by `frameTime`; true when the image number differs from the last one (the first call after
  // Start always counts as new).
  bool Advance(double frameTime);
  // The number of the image the clock has reached: what the point lines are paired by.
  std::int64_t Frame() const { return frame_; }
  // Whether that image is the one on the screen (while it loads, the one before stays).
  bool ShowsItsFrame() const { return shown_ == frame_; }
  tamrixcore::TexturePtr Texture() const;
  // The current texture's kept pixels (RGBA8), made again only when the texture changes.
  tamrixcore::PixelStreamPtr FrameStream();

  std::unique_ptr<render::SequenceAnimation> animation;

 private:
  std::int64_t frame_ = 0;
  std::int64_t shown_ = -1;
  bool started_ = false;
  tamrixcore::TexturePtr streamTexture_;
  tamrixcore::PixelStreamPtr stream_;
};

// Waits, up to the services' time-out, for a point-file parse (when given) and the texture service's
// frames, then delivers their answers: for hosts that render offline, and tests.
bool WaitForRecordings(runtime::Runtime& runtime, const corelib::ServiceReply* parse);

// Trigger codes handed at once, unfiltered, to the host bridge's ActiveActions.
void ForwardActions(runtime::Runtime& runtime, const std::vector<std::int64_t>& actions);

}  // namespace glimmora::detection_sources
