// AsyncTexture: loading a sequence, the arrival of frames and the class-wide settings.
#include "render/textures/async_texture.h"

#include <algorithm>

#include "core/services/callback_registry.h"
#include "platform/corelib/file_counting.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "render/defaults/defined.h"
#include "render/textures/textureloader.h"
#include "runtime/runtime.h"
#include "value/class_builder.h"
#include "value/error.h"
#include "value/table.h"

namespace glimmora::render {

namespace {

// Only the address of this constant is used, as the key of the runtime's slot.
constexpr char kMaxFpsKey = 0;

double& MaxFps() {
  return runtime::Current().Local<double>(&kMaxFpsKey, [] { return AsyncTexture::kDefaultMaxFps; });
}

// Read afresh at each call, so a changed setting counts from the next TryKeepTexture; a missing or
// non-integer entry gives 5.
std::int64_t KeepLimit() {
  return defiend()->rawget("sequence_animation_keep_max_count").asInteger().value_or(5);
}

}  // namespace

// The cap is applied in SequentialLoad, so a sequence that is already playing keeps its rate.
void AsyncTexture::SetMaxfps(double fps) {
  MaxFps() = fps;
}

double AsyncTexture::GetMaxfps() {
  return MaxFps();
}

bool AsyncTexture::Wait() {
  return textureloader::Wait();
}

bool AsyncTexture::Clear() {
  return textureloader::Clear();
}

AsyncTexture::AsyncTexture(runtime::Runtime& runtime)
    : log_(runtime.Get<corelib::ILogSystem>()),
      files_(runtime.Get<corelib::IFileSystem>()),
      callbacks_(runtime.Get<core::CallbackRegistry>()) {
  textureloader::Initialize();
  RegisterArrival();
}

AsyncTexture::AsyncTexture() : AsyncTexture(runtime::Current()) {}

void AsyncTexture::RegisterArrival() {
  // A fresh function per load: answers still under way for an earlier sequence find their slot empty
  // and are dropped, instead of landing among the frames of the new one.
  // (load id, frame, texture): an answer without a load id reads as -1, which no load has.
  arrival_ = value::MakeFunction(
      "AsyncTexture:OnArrival", value::Unpacked([this](std::optional<std::int64_t> load, std::int64_t frame,
                                                       const value::Value& texture) {
        // OnArrival takes the first two values as frame and channel, the order in which Request
        // gives them to CreateTexture.
        OnArrival(load.value_or(-1), frame, texture.asHandleOf<tamrixcore::TextureEntity>());
      }));
  const auto registration = callbacks_.RegisterCallback(arrival_);
  agent_ = registration.agent;
  callbackIndex_ = registration.index;
}

// "seq/fire%03d.png" becomes folder "seq/", prefix "fire", 3 digits and suffix ".png". The result
// is empty without a "/" or without a placeholder after the last one.
std::optional<AsyncTexture::Sequence> AsyncTexture::Split(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  auto name = NumberedPattern::Parse(std::string_view(path).substr(slash + 1));
  if (!name) return std::nullopt;
  return Sequence{path.substr(0, slash + 1), std::move(*name)};
}

bool AsyncTexture::SequentialLoad(double fps, bool loop, std::int64_t beginid, const std::string& path,
                                  const std::string& alphaPath) {
  const auto colour = Split(path);
  // An empty path gives a default Sequence (digits 0, so not valid()), which keeps "no alpha
  // wanted" apart from an alpha path that fails to split.
  const auto alpha = alphaPath.empty() ? std::optional<Sequence>(Sequence{}) : Split(alphaPath);
  if (!colour || !alpha) {
    log_.Error("AsyncTexture: a sequence path is a folder and a numbered file name (\"%03d\"): " +
               (colour ? alphaPath : path));
    return false;
  }
  // Written as a negation so that NaN is turned away along with zero and negative rates.
  if (!(fps > 0)) {
    log_.Error("AsyncTexture: a sequence needs a frame rate above 0: " + path);
    return false;
  }
  // The count alone sets the range: 90 files with beginid 1 are played as frames 1 to 90, so the
  // numbering has to run without gaps. The failure returns all come before the first change of
  // state, so a failed load leaves an earlier sequence as it was.
  const std::size_t count = corelib::CountingFile(files_, colour->folder, colour->name.Wildcard());
  if (count == 0) {
    log_.Error("no texture in folder: " + colour->folder);
    return false;
  }
  // A new sequence: whatever the object held is let go (not discarded: it may be on screen).
  textures_.clear();
  // Otherwise Request would take a frame number still outstanding from the old sequence as already
  // asked for.
  requested_.clear();
  RegisterArrival();
  colour_ = *colour;
  alpha_ = *alpha;
  Fields& f = fields_;
  // A rate of 60 under a cap of 30 plays at 30; 90 files then give 1/30 s per frame and a pass of
  // 3 s.
  f.fps = std::min(fps, MaxFps());
  f.fixedtimespan = 1.0 / *f.fps;
  f.loadcount = alpha_.valid() ? 2 : 1;
  f.beginid = beginid;
  f.texCnt = static_cast<std::int64_t>(count);
  f.totalTime = static_cast<double>(count) / *f.fps;
  f.curLoopCount = 0;
  f.accTime = 0;
  f.isLoop = loop;
  f.lastOrder = f.currentOrder = f.nextOrder = -1;
  // Answers to earlier requests no longer lower this count, and Update does not advance while it
  // is above 0.
  f.isLoading = 0;
  return true;
}

void AsyncTexture::TryKeepTexture() {
  if (fields_.texCnt == 0) throw value::Error("call this function after loaded!");
  if (fields_.texCnt > KeepLimit()) {
    std::string text = "path %s have to many texture to keep";
    text.replace(text.find("%s"), 2, colour_.folder);
    log_.Warning(text);
    return;
  }
  fields_.keeptexture = true;
}

// Loads the image into a throwaway entity and leaves the frame map alone, so it works before the
// frame has arrived.
maths::vector2 AsyncTexture::GetSize() const {
  using namespace tamrixcore;
  auto probe = std::make_shared<TextureEntity>();
  probe->PushMetadata(std::make_shared<TextureFileMetadata>(
      TU_STATIC, PF_AUTO, 1, false, TW_CLAMP_TO_BORDER, TW_CLAMP_TO_BORDER, TF_LINEAR, TF_LINEAR,
      colour_.valid() ? colour_.PathOf(fields_.currentOrder) : ""));
  probe->SetJobType(JT_SYNCHRONOUS);
  if (!colour_.valid() || !probe->CreateResource()) return maths::vector2(kFallbackSize, kFallbackSize);
  const maths::vector2 size = probe->GetSize();
  probe->Discard();
  return size;
}

bool AsyncTexture::HasFrame(std::int64_t order) const {
  return Loaded(order);
}

bool AsyncTexture::Loaded(std::int64_t frame) const {
  auto it = textures_.find(frame);
  if (it == textures_.end()) return false;
  return it->second.color && (fields_.loadcount < 2 || it->second.alpha);
}

// isLoading counts frames, not textures: a frame with alpha sends two requests (channel 1 colour,
// channel 2 alpha) but adds one, taken off when both are there.
void AsyncTexture::Request(std::int64_t frame) {
  if (Loaded(frame) || requested_.count(frame)) return;
  requested_.insert(frame);
  ++fields_.isLoading;
  textureloader::CreateTexture(agent_, callbackIndex_, frame, 1, colour_.PathOf(frame), fields_.premul,
                               fields_.keepsource);
  if (fields_.loadcount == 2)
    textureloader::CreateTexture(agent_, callbackIndex_, frame, 2, alpha_.PathOf(frame), fields_.premul,
                                 fields_.keepsource);
}

void AsyncTexture::OnArrival(std::int64_t frame, std::int64_t channel, tamrixcore::TexturePtr texture) {
  if (fields_.texCnt == 0) {  // the sequence has ended: nobody wants the frame
    if (texture) texture->Discard();
    return;
  }
  FramePair& pair = textures_[frame];
  (channel == 2 ? pair.alpha : pair.color) = std::move(texture);
  if (!Loaded(frame)) return;  // an alpha image first does not complete the frame
  // Has to come before the window is trimmed, since frames in requested_ are spared there.
  const bool wasRequested = requested_.erase(frame) > 0;
  if (!fields_.keeptexture) DropFramesOutsideWindow();
  if (wasRequested && fields_.isLoading > 0) --fields_.isLoading;
}

void AsyncTexture::DropFramesOutsideWindow() {
  const Fields& f = fields_;
  for (auto it = textures_.begin(); it != textures_.end();) {
    const std::int64_t order = it->first;
    // With frames 4, 5 and 6 as last, current and next, a held frame 3 goes. A requested frame
    // stays, as one of its channels may still be on the way.
    if (order == f.lastOrder || order == f.currentOrder || order == f.nextOrder || requested_.count(order)) {
      ++it;
      continue;
    }
    if (it->second.color) it->second.color->Discard();
    if (it->second.alpha) it->second.alpha->Discard();
    it = textures_.erase(it);
  }
}

}  // namespace glimmora::render
