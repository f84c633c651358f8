/*
 * Answers the runtime's calls from state the host sets frame by frame, under one mutex. Note takes
 * that mutex itself, so a callback copies what it needs in a locked block and logs only after
 * leaving it. For a new frame SetFrame has to come before MarkChanged and TakeDue: it clears the
 * change flags and moves the number that due answers are measured against. A request passes
 * through three steps: OnRequest reserves its log line, TakeDue marks it answered, and WriteLog
 * fills the line in with the outcome.
 */
#include "render_host/host_file_bridge.h"

#include <algorithm>
#include <fstream>
#include <utility>

namespace glimmora::host {

// The first group is offered whatever the host file says; the photo count, the portrait and its
// resource paths only when the file has them. No lock is taken because `file_` is const. An
// operation not listed here counts as not offered, so a new override needs its case too.
bool HostFileBridge::HostAI::Offers(AIOperation operation) const {
  switch (operation) {
    case AIOperation::OnRequest:
    case AIOperation::GetScreenRotation:
    case AIOperation::PublishImageCB:
    case AIOperation::OnTriggerCB:
    case AIOperation::GetFrameIndex:
    case AIOperation::GetCustomTexture:
    case AIOperation::IsCustomTextureChanged:
    case AIOperation::CustomTextureIsGLResource:
    case AIOperation::GetCustomTextureGLResource:
    case AIOperation::OnErrorReport:
    case AIOperation::GetFaceVisibility:
    case AIOperation::GetMorphTexture:
    case AIOperation::GetMorphLandmarks:
      return true;
    case AIOperation::GetPhotoNumOfPhotoVideo:
      return bridge_.file_.photos.has_value();
    case AIOperation::GetTessalyImageTexture:
    case AIOperation::GetTessalyMaskTexture:
    case AIOperation::GetTessalyFaceData:
      return bridge_.file_.portrait.has_value();
    case AIOperation::GetTessalyResourcePath:
      return !bridge_.file_.portraitResources.empty();
    default:
      return false;
  }
}

std::optional<std::int64_t> HostFileBridge::HostAI::GetFrameIndex() {
  std::lock_guard lock(bridge_.mutex_);
  // While loading, `frame_` is -1; the clamp makes a question asked then get the index of frame 0.
  return bridge_.file_.FrameIndexAt(std::max(bridge_.frame_, 0));
}

PixelStreamPtr HostFileBridge::HostAI::GetCustomTexture(std::int64_t id) {
  std::lock_guard lock(bridge_.mutex_);
  const auto found = bridge_.pictures_.find(id);
  // An id never set gives null, looked up with find so that asking does not add an entry to the
  // map.
  return found == bridge_.pictures_.end() ? nullptr : found->second;
}

bool HostFileBridge::HostAI::IsCustomTextureChanged(std::int64_t id) {
  std::lock_guard lock(bridge_.mutex_);
  // Reading the flag consumes it: erase returns 1 for a marked id and 0 otherwise, so after one
  // MarkChanged(7) the first call for 7 gives true and the second false.
  return bridge_.changed_.erase(id) > 0;
}

bool HostFileBridge::HostAI::CustomTextureIsGLResource(std::int64_t id) {
  std::lock_guard lock(bridge_.mutex_);
  return bridge_.glPictures_.count(id) > 0;
}

std::optional<HostTexture> HostFileBridge::HostAI::GetCustomTextureGLResource(std::int64_t id) {
  std::lock_guard lock(bridge_.mutex_);
  const auto found = bridge_.glPictures_.find(id);
  if (found == bridge_.glPictures_.end()) return std::nullopt;
  return found->second;
}

std::optional<std::int64_t> HostFileBridge::HostAI::GetPhotoNumOfPhotoVideo() {
  return bridge_.file_.photos;
}

PixelStreamPtr HostFileBridge::HostAI::GetMorphTexture(std::int64_t picture) {
  PixelStreamPtr pixels;
  {
    // The inner block ends the lock before Note runs. Note locks the same mutex, which is not
    // recursive, so logging inside the block would deadlock.
    std::lock_guard lock(bridge_.mutex_);
    if (const auto found = bridge_.morphPictures_.find(picture); found != bridge_.morphPictures_.end())
      pixels = found->second.first;
  }
  bridge_.Note("morph picture " + std::to_string(picture) + " asked: " + (pixels ? "given" : "none"));
  return pixels;
}

std::optional<Numbers> HostFileBridge::HostAI::GetMorphLandmarks(std::int64_t picture) {
  std::optional<Numbers> landmarks;
  {
    std::lock_guard lock(bridge_.mutex_);
    if (const auto found = bridge_.morphPictures_.find(picture); found != bridge_.morphPictures_.end())
      landmarks = found->second.second;
  }
  bridge_.Note("morph landmarks " + std::to_string(picture) + " asked: " + (landmarks ? "given" : "none"));
  return landmarks;
}

void HostFileBridge::SetMorphPicture(std::int64_t number, PixelStreamPtr pixels, Numbers landmarks) {
  std::lock_guard lock(mutex_);
  // Pixels and landmarks are replaced together under one lock, and a second call for the same
  // number overwrites the first.
  morphPictures_[number] = {std::move(pixels), std::move(landmarks)};
}

void HostFileBridge::HostAI::OnErrorReport(std::int64_t code) {
  bridge_.Note("error report " + std::to_string(code));
}

PixelStreamPtr HostFileBridge::HostAI::GetTessalyImageTexture(std::int64_t portrait) {
  PixelStreamPtr image;
  {
    std::lock_guard lock(bridge_.mutex_);
    // The host has a single portrait, number 0; another number yields null and is logged as
    // "none". The mask and the record follow the same rule.
    if (portrait == 0) image = bridge_.portraitImage_;
  }
  const PixelView view = ViewOf(image);
  bridge_.Note(
      "portrait image " + std::to_string(portrait) + ": " +
      (image ? std::to_string(view.width) + "x" + std::to_string(view.height) : std::string("none")));
  return image;
}

PixelStreamPtr HostFileBridge::HostAI::GetTessalyMaskTexture(std::int64_t portrait) {
  PixelStreamPtr mask;
  {
    std::lock_guard lock(bridge_.mutex_);
    if (portrait == 0) mask = bridge_.portraitMask_;
  }
  const PixelView view = ViewOf(mask);
  bridge_.Note("portrait mask " + std::to_string(portrait) + ": " +
               (mask ? std::to_string(view.width) + "x" + std::to_string(view.height) : std::string("none")));
  return mask;
}

std::optional<Numbers> HostFileBridge::HostAI::GetTessalyFaceData(std::int64_t portrait) {
  std::optional<Numbers> record;
  {
    std::lock_guard lock(bridge_.mutex_);
    // The record stays absent until SetPortrait has run, so asking for portrait 0 before that also
    // gives nothing.
    if (portrait == 0) record = bridge_.portraitRecord_;
  }
  bridge_.Note("portrait record " + std::to_string(portrait) + ": " +
               (record ? std::to_string(record->size()) + " numbers" : std::string("none")));
  return record;
}

std::optional<std::string> HostFileBridge::HostAI::GetTessalyResourcePath(const std::string& name) {
  // Looked up without the mutex, since `file_` never changes after construction; Note then takes
  // the lock for the log line.
  const auto found = bridge_.file_.portraitResources.find(name);
  std::optional<std::string> path;
  if (found != bridge_.file_.portraitResources.end()) path = found->second.path;
  bridge_.Note("portrait resource " + name + ": " + path.value_or("none"));
  return path;
}

void HostFileBridge::SetPortrait(PixelStreamPtr image, PixelStreamPtr mask, Numbers record) {
  std::lock_guard lock(mutex_);
  portraitImage_ = std::move(image);
  portraitMask_ = std::move(mask);
  portraitRecord_ = std::move(record);
}

void HostFileBridge::SetPicture(std::int64_t id, PixelStreamPtr pixels) {
  std::lock_guard lock(mutex_);
  pictures_[id] = std::move(pixels);
}

void HostFileBridge::SetGlPicture(std::int64_t id, HostTexture texture) {
  std::lock_guard lock(mutex_);
  glPictures_[id] = texture;
}

void HostFileBridge::MarkChanged(std::int64_t id) {
  std::lock_guard lock(mutex_);
  changed_.insert(id);
}

void HostFileBridge::HostAI::OnRequest(const HostRequest& request) {
  std::lock_guard lock(bridge_.mutex_);
  // The last field is the index the placeholder line will get, so it must be read before lines_
  // grows below. `due` stays empty when the file has no answer for this type.
  Request kept{request, bridge_.frame_, std::nullopt, std::nullopt, bridge_.lines_.size()};
  if (const HostAnswer* answer = bridge_.file_.AnswerFor(request.requestType))
    kept.due = bridge_.frame_ + answer->after;
  bridge_.requests_.push_back(std::move(kept));
  // The empty line keeps the request's place among the notes. Lines are only ever appended, so the
  // stored index stays valid until WriteLog uses it.
  bridge_.lines_.emplace_back();  // written with the request's fate
}

std::optional<Numbers> HostFileBridge::HostAI::GetFaceVisibility() {
  // The desktop host has no visibility detector: every landmark of the first face counts as seen
  // (asked only for a frame with a face).
  return Numbers(106, 1.0);
}

std::int64_t HostFileBridge::HostAI::GetScreenRotation() {
  std::lock_guard lock(bridge_.mutex_);
  return bridge_.rotation_;
}

void HostFileBridge::HostAI::PublishImageCB(std::int64_t width, std::int64_t height, std::int64_t textureId) {
  bridge_.Note("published image " + std::to_string(width) + "x" + std::to_string(height) + ", texture " +
               std::to_string(textureId));
}

void HostFileBridge::HostAI::OnTriggerCB(std::int64_t extra) {
  bridge_.Note("trigger " + std::to_string(extra));
}

void HostFileBridge::HostGift::CallGiftFinishFunction() {
  bridge_.Note("CallGiftFinishFunction");
}

void HostFileBridge::HostGift::onCaptureCallback(const PixelStreamPtr& stream) {
  const PixelView view = ViewOf(stream);
  // A stream without pixels is logged and dropped before the counter moves, so it leaves no gap in
  // the capture numbers.
  if (!view.data) {
    bridge_.Note("onCaptureCallback: no pixels");
    return;
  }
  int number = 0;
  {
    std::lock_guard lock(bridge_.mutex_);
    // Numbering and queuing share one lock, so the queue order matches the numbers even if
    // captures come from several threads.
    number = ++bridge_.captures_;
    bridge_.newCaptures_.push_back({number, stream});
  }
  bridge_.Note("onCaptureCallback " + std::to_string(view.width) + "x" + std::to_string(view.height) +
               ": capture_" + std::to_string(number) + ".png");
}

std::optional<SubWindow> HostFileBridge::HostViews::CreateSubWindow(const std::string& name) {
  std::optional<SubWindow> window;
  // The opener runs without the mutex held, so it may call Note itself. With no opener set, the
  // result stays empty and is logged as "none".
  if (bridge_.openWindow_) window = bridge_.openWindow_(name);
  bridge_.Note(
      "CreateSubWindow " + name + ": " +
      (window ? std::to_string(window->width) + "x" + std::to_string(window->height) : std::string("none")));
  return window;
}

void HostFileBridge::HostViews::DestorySubWindow(const std::string& name) {
  bridge_.Note("DestorySubWindow " + name);
  if (bridge_.closeWindow_) bridge_.closeWindow_(name);
}

void HostFileBridge::SetWindows(WindowOpener open, WindowCloser close) {
  openWindow_ = std::move(open);
  closeWindow_ = std::move(close);
}

std::vector<HostFileBridge::Capture> HostFileBridge::TakeCaptures() {
  std::lock_guard lock(mutex_);
  // Leaves an empty list behind, so each capture is handed out once. `captures_` is not reset:
  // after captures 1 and 2 are taken, the next is 3.
  return std::exchange(newCaptures_, {});
}

void HostFileBridge::SetFrame(int frame) {
  std::lock_guard lock(mutex_);
  frame_ = frame;
  changed_.clear();  // a change flag holds in its own frame only
}

void HostFileBridge::SetScreenRotation(std::int64_t degrees) {
  std::lock_guard lock(mutex_);
  rotation_ = degrees;
}

std::vector<HostFileBridge::Answer> HostFileBridge::TakeDue() {
  std::lock_guard lock(mutex_);
  std::vector<Answer> due;
  for (Request& request : requests_) {
    // Skips requests without an answer, those already answered and those still ahead. Comparing
    // with "greater than" rather than equality means a skipped frame loses nothing: due at 8 and
    // first asked at 10, the answer is given at 10.
    if (!request.due || request.answeredAt || *request.due > frame_) continue;
    request.answeredAt = frame_;
    due.push_back({request.request.requestType, request.request.id,
                   file_.AnswerFor(request.request.requestType)->json});
  }
  return due;
}

std::string HostFileBridge::Label() const {
  return frame_ < 0 ? std::string("load") : "frame " + std::to_string(frame_);
}

void HostFileBridge::Note(const std::string& text) {
  // Must not be called with the mutex held. Label relies on this lock to read `frame_`.
  std::lock_guard lock(mutex_);
  lines_.push_back(Label() + ": " + text);
}

bool HostFileBridge::WriteLog(const std::string& file) const {
  std::lock_guard lock(mutex_);
  // The request lines are filled in on a copy, so `lines_` keeps its placeholders and a later call
  // can write updated outcomes.
  std::vector<std::string> lines = lines_;
  for (const Request& request : requests_) {
    // Same wording as Label, but for a given frame: a request line shows the frame it came in, not
    // the current one.
    const auto at = [](int frame) {
      return frame < 0 ? std::string("load") : "frame " + std::to_string(frame);
    };
    lines[request.line] =
        at(request.frame) + ": request type " + std::to_string(request.request.requestType) + ", id " +
        std::to_string(request.request.id) + ", time-out " +
        std::to_string(static_cast<std::int64_t>(request.request.timeoutMs)) + " ms, body " +
        (request.request.json.empty() ? std::string("(empty)") : request.request.json) + ": " +
        (request.answeredAt ? "answered at " + at(*request.answeredAt)
         : request.due      ? "its answer falls due after the last frame"
                            : std::string("no answer"));
  }
  std::ofstream out(file, std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
  return static_cast<bool>(out);
}

}  // namespace glimmora::host
