#include "detection_sources/sequence_playback.h"

#include <filesystem>

#include "core/logging.h"
#include "detection_sources/camera_capture.h"
#include "detection_sources/detection_names.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/services/services_system.h"
#include "platform/host/dovrapp.h"
#include "render/defaults/defined.h"
#include "render/nodes/view_quad.h"
#include "render/textures/async_texture.h"

namespace glimmora::detection_sources {
namespace {

// A missing key or a value that is not text gives an empty string.
std::string DefaultText(const char* key) {
  const value::Value value = render::defiend()->rawget(key);
  const std::string* text = value.asString();
  return text ? *text : std::string();
}

bool FolderExists(const corelib::IFileSystem& files, const std::string& imagedoc) {
  const std::optional<std::string> folder = files.PathAssembly(imagedoc);
  // Passing an error code makes a failed lookup count as no folder instead of throwing.
  std::error_code error;
  return folder && std::filesystem::is_directory(*folder, error);
}

}  // namespace

void FileInQueue(render::RenderQueue& queue, PlaybackPlace place, const render::FiledObject& object) {
  if (place == PlaybackPlace::Input)
    queue.Prev(object);
  else
    queue.Before(object);
}

void RecordedPlayback::Start(runtime::Runtime& runtime, render::RenderQueue& queue, PlaybackPlace place,
                             const char* materialKey, const std::string& source, const std::string& imagedoc,
                             const std::string& imagefile, bool keep) {
  // The old player is destroyed explicitly before its replacement is built and filed.
  if (animation) animation->Destroy();
  animation = std::make_unique<render::SequenceAnimation>(runtime, DefaultText(materialKey));
  if (const auto& mainCamera = queue.GetMainCamera()) render::PlaceToFillView(animation->quad, *mainCamera);
  FileInQueue(queue, place, animation->quad.GetNode());
  // Clears what the last recording left, so the next Advance reports a change even at image 0 and
  // FrameStream cannot return the old player's pixels.
  frame_ = 0;
  started_ = false;
  stream_.reset();
  streamTexture_.reset();
  // Tested only after the player is filed, so with a missing folder the player exists but never
  // gets a Play call.
  if (!FolderExists(runtime.Get<corelib::IFileSystem>(), imagedoc)) {
    core::ERROR(source + ": the frame folder " + imagedoc + " does not exist; there is no camera picture");
    return;
  }
  animation->Play(imagedoc, imagefile, std::nullopt, kFps, true, 1, keep);
}

bool RecordedPlayback::Advance(double frameTime) {
  if (!animation) return false;
  const render::SequencePlayer::Played played = animation->Update(frameTime);
  const std::int64_t frame = played.frame;
  shown_ = played.shown;
  // The clock's number is compared, not the shown one, so a slow load does not delay the report.
  // Updated 60 times a second, 30 images a second give a change on about every second call.
  const bool changed = !started_ || frame != frame_;
  started_ = true;
  frame_ = frame;
  return changed;
}

tamrixcore::TexturePtr RecordedPlayback::Texture() const {
  return animation ? animation->GetCurrentTexture().first : nullptr;
}

tamrixcore::PixelStreamPtr RecordedPlayback::FrameStream() {
  tamrixcore::TexturePtr texture = Texture();
  if (!texture) return nullptr;
  // An unchanged texture reuses the stream; a null stream is tried again on the next call.
  if (texture != streamTexture_ || !stream_) {
    streamTexture_ = texture;
    stream_ = TextureSourceStream(*texture, tamrixcore::PF_R8G8B8A8);
  }
  return stream_;
}

bool WaitForRecordings(runtime::Runtime& runtime, const corelib::ServiceReply* parse) {
  corelib::IServicesSystem& services = runtime.Get<corelib::IServicesSystem>();
  bool ok = !parse || parse->WaitFor(services.GetWaitTimeout());
  // A separate statement, so the textures are waited for even when the parse timed out. Answers
  // are delivered afterwards in either case.
  if (!render::AsyncTexture::Wait()) ok = false;
  services.DeliverAnswers();
  return ok;
}

void ForwardActions(runtime::Runtime& runtime, const std::vector<std::int64_t>& actions) {
  host::AI* ai = runtime.Get<host::BridgeModule>().RequireAI();
  if (ai && ai->Offers(host::AIOperation::ActiveActions)) ai->ActiveActions(actions);
}

}  // namespace glimmora::detection_sources
