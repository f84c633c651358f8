// AsyncTexture: playing a loaded sequence (time steps, passes, frame numbers and requests).
#include <algorithm>

#include "render/textures/async_texture.h"
#include "render/textures/textureloader.h"

namespace glimmora::render {

void AsyncTexture::Preloading() {
  Update(0);
}

void AsyncTexture::ReStart() {
  fields_.accTime = 0;
  fields_.curLoopCount = 0;
  Preloading();
}

void AsyncTexture::SetAccTime(double seconds) {
  fields_.accTime = seconds;
}

double AsyncTexture::StepOf(double deltaT) const {
  // Without AutoSkip a call moves on by at most one frame, however long the frame took.
  const Fields& f = fields_;
  return (f.autoskip || deltaT < f.fixedtimespan) ? deltaT : f.fixedtimespan;
}

std::int64_t AsyncTexture::PassesEndedAt(double seconds) const {
  // A pass ends where the frame number reaches the frame count, with the frame number's own
  // tolerance: summed frame times land a hair short of the pass's end as often as on it.
  const Fields& f = fields_;
  if (f.texCnt == 0 || !f.fps || f.totalTime <= 0) return 0;
  return std::max<std::int64_t>(FrameAtTime(seconds, *f.fps) / f.texCnt, 0);
}

std::int64_t AsyncTexture::GetNextLoopCount(double deltaT) const {
  const Fields& f = fields_;
  return f.curLoopCount + PassesEndedAt(f.accTime + StepOf(deltaT));
}

AsyncTexture::Frame AsyncTexture::Update(double deltaT) {
  textureloader::Pump();  // requests that waited for room go out as answers make it
  Fields& f = fields_;
  if (f.texCnt == 0) return {};  // not loaded, or ended: nothing to show
  f.accTime += StepOf(deltaT);
  if (const std::int64_t passes = PassesEndedAt(f.accTime); passes > 0) {
    f.accTime -= static_cast<double>(passes) * f.totalTime;
    f.curLoopCount += passes;
    while (PassesEndedAt(f.accTime) > 0) {  // rounding: never leave the play time at the end
      f.accTime -= f.totalTime;
      ++f.curLoopCount;
    }
    if (f.accTime < 0) f.accTime = 0;
    if (!f.isLoop) return End();
  }
  const std::int64_t first = *f.beginid;
  // 1.0 s at 25 frames per second after two passes of 0.4 s leaves 0.19999999999999996 s: frame 5.
  std::int64_t order = first + FrameAtTime(f.accTime, *f.fps);
  order = std::min(order, first + f.texCnt - 1);
  if (order != f.currentOrder && f.isLoading == 0) AdvanceTo(order);
  return FrameOf(order, f.isLoading > 0 ? f.lastOrder : f.currentOrder, true);
}

void AsyncTexture::AdvanceTo(std::int64_t order) {
  Fields& f = fields_;
  const std::int64_t last = *f.beginid + f.texCnt - 1;
  f.lastOrder = f.currentOrder;
  f.currentOrder = order;
  if (order != f.nextOrder) Request(order);  // a frame already held is not asked for again
  f.nextOrder = order == last ? *f.beginid : order + 1;
  Request(f.nextOrder);
}

AsyncTexture::Frame AsyncTexture::FrameOf(std::int64_t order, std::int64_t shownOrder, bool playing) const {
  Frame frame;
  frame.order = order;
  frame.playing = playing;
  auto it = textures_.find(shownOrder);
  if (it != textures_.end()) {
    frame.color = it->second.color;
    frame.alpha = it->second.alpha;
    frame.shown = shownOrder;
  }
  return frame;
}

AsyncTexture::Frame AsyncTexture::End() {
  Fields& f = fields_;
  Frame ended = FrameOf(f.currentOrder, f.currentOrder, false);
  // The map is emptied without discarding: the last frame stays with the caller.
  textures_.clear();
  requested_.clear();
  const std::int64_t loops = f.curLoopCount;
  const int channels = f.loadcount;
  f = Fields{};
  f.curLoopCount = loops;  // not cleared by an end
  f.loadcount = channels;
  return ended;
}

}  // namespace glimmora::render
