/*
 * Plays the host's side of the bridge from plain data: answers come from fields set beforehand,
 * and what the runtime hands over is kept for inspection. An AI call first bumps its operation's
 * counter, then returns a field, looks up a map or appends to a list. Clip players and
 * segmentation services write into records they share with the bridge object, so those records
 * outlive them. The three subtitle caches write into one common record, which keeps their calls in
 * a single order.
 */
#include "platform/host/recording_dovrapp.h"

namespace glimmora::host {

// An operation missing from this list reads as not offered until Offer adds it. The set only feeds
// Offers: a withdrawn operation still counts, records and answers when called.
RecordingAI::RecordingAI()
    : offered_{AIOperation::RefreshedRawarray,
               AIOperation::GetRawarray,
               AIOperation::GetExtraFacePoints,
               AIOperation::GetMotionResult,
               AIOperation::GetFaceVisibility,
               AIOperation::ActiveActions,
               AIOperation::PushNewFaceLandMark,
               AIOperation::PushNewFaceAdavanceLandmark,
               AIOperation::OnUpdateStream,
               AIOperation::ActiveCnnseg,
               AIOperation::OnRequest,
               AIOperation::GetScreenRotation,
               AIOperation::StartTransition,
               AIOperation::EnterFreezeFrame,
               AIOperation::GetMakeUpLevel,
               AIOperation::GetImageCB,
               AIOperation::PublishImageCB,
               AIOperation::OnTriggerCB,
               AIOperation::GetFrameIndex,
               AIOperation::GetCustomTexture,
               AIOperation::IsCustomTextureChanged,
               AIOperation::CustomTextureIsGLResource,
               AIOperation::GetCustomTextureGLResource,
               AIOperation::GetPhotoNumOfPhotoVideo,
               AIOperation::GetMorphTexture,
               AIOperation::GetMorphLandmarks,
               AIOperation::OnErrorReport,
               AIOperation::GetARKitFlag,
               AIOperation::GetARKitFaceNum,
               AIOperation::GetARKitParams,
               AIOperation::GetARKitLeftEyeTransform,
               AIOperation::GetARKitRightEyeTransform} {}

bool RecordingAI::RefreshedRawarray() {
  Count(AIOperation::RefreshedRawarray);
  return refreshed;
}

// Returns a copy of the field, which is nullopt until set. That differs from an empty list, which
// is a real answer holding no numbers.
std::optional<Numbers> RecordingAI::GetRawarray() {
  Count(AIOperation::GetRawarray);
  return rawarray;
}

std::optional<Numbers> RecordingAI::GetExtraFacePoints() {
  Count(AIOperation::GetExtraFacePoints);
  return extraFacePoints;
}

std::optional<Numbers> RecordingAI::GetMotionResult() {
  Count(AIOperation::GetMotionResult);
  return motionResult;
}

std::optional<Numbers> RecordingAI::GetFaceVisibility() {
  Count(AIOperation::GetFaceVisibility);
  return faceVisibility;
}

// Appends a copy per call, so an empty list of actions still leaves an entry and back() is the
// latest call.
void RecordingAI::ActiveActions(const std::vector<std::int64_t>& actions) {
  Count(AIOperation::ActiveActions);
  activeActions.push_back(actions);
}

void RecordingAI::PushNewFaceLandMark(const Numbers& landmarks) {
  Count(AIOperation::PushNewFaceLandMark);
  pushedLandmarks.push_back(landmarks);
}

void RecordingAI::PushNewFaceAdavanceLandmark(const Numbers& landmarks) {
  Count(AIOperation::PushNewFaceAdavanceLandmark);
  pushedAdvanceLandmarks.push_back(landmarks);
}

// Keeps the pointer, not a copy of the pixels: the entry keeps the stream alive, and later changes
// to that stream show through it.
void RecordingAI::OnUpdateStream(const tamrixcore::PixelStreamPtr& stream) {
  Count(AIOperation::OnUpdateStream);
  streams.push_back(stream);
}

void RecordingAI::ActiveCnnseg(bool on) {
  Count(AIOperation::ActiveCnnseg);
  cnnseg.push_back(on);
}

void RecordingAI::OnRequest(const HostRequest& request) {
  Count(AIOperation::OnRequest);
  requests.push_back(request);
  // Runs after the push, so the callback finds this request already in `requests`. It gets the
  // caller's reference rather than requests.back(), which a nested OnRequest could invalidate by
  // growing the vector.
  if (answer) answer(request);
}

std::int64_t RecordingAI::GetScreenRotation() {
  Count(AIOperation::GetScreenRotation);
  return screenRotation;
}

void RecordingAI::StartTransition(double durationMs, std::int64_t textureId) {
  Count(AIOperation::StartTransition);
  transitions.push_back({durationMs, textureId});
}

FreezeFrame RecordingAI::EnterFreezeFrame() {
  Count(AIOperation::EnterFreezeFrame);
  return freezeFrame;
}

// Looks up without inserting, as a const method must. After two GetRawarray calls it gives 2 for
// that operation, and 0 for one not called yet.
int RecordingAI::Calls(AIOperation operation) const {
  auto it = calls_.find(operation);
  return it == calls_.end() ? 0 : it->second;
}

// The arguments are recorded whatever status is returned, so a refused Init can be inspected too.
// A second Init overwrites the first.
std::int64_t RecordingUpperSegService::Init(int width, int height, const std::string& modelPath) {
  record_->width = width;
  record_->height = height;
  record_->modelPath = modelPath;
  return initStatus_;
}

// Makes a real one-channel stream and leaves no trace in the record. The cast keeps the low eight
// bits of the value: 255 stays 255, 256 becomes 0.
tamrixcore::PixelStreamPtr RecordingUpperSegService::GetConstTexStream(int width, int height, int value) {
  return tamrixcore::MakeConstStream(width, height, tamrixcore::PF_L8, static_cast<std::uint8_t>(value));
}

// The answer is the same mask pointer on each run, whatever the input, and null if none was
// configured. Only the latest input is kept, while `runs` counts them all.
tamrixcore::PixelStreamPtr RecordingUpperSegService::Run(const tamrixcore::PixelStreamPtr& stream) {
  ++record_->runs;
  record_->lastInput = stream;
  return mask_;
}

// Logs the path even when `loads` is false, so failed attempts appear in the call order as well.
bool RecordingClipPlayer::LoadSound(const std::string& path) {
  record_->calls.push_back("LoadSound " + path);
  return record_->loads;
}

// Sets `playing` without looking at `loads` or at an earlier LoadSound; the order of calls is left
// for the test to check.
void RecordingClipPlayer::PlaySound(std::int64_t loops) {
  record_->calls.push_back("PlaySound " + std::to_string(loops));
  record_->playing = true;
}

// Polling is counted apart from `calls`, so repeated queries do not clutter the sequence of
// commands.
bool RecordingClipPlayer::isPlaying() {
  ++record_->isPlayingCalls;
  return record_->playing;
}

void RecordingClipPlayer::StopSound() {
  record_->calls.push_back("StopSound");
  record_->playing = false;
}

// Leaves `playing` alone, so a paused clip still answers true to isPlaying; only StopSound or the
// test itself clears it.
void RecordingClipPlayer::PauseSound() {
  record_->calls.push_back("PauseSound");
}

void RecordingClipPlayer::ResumeSound() {
  record_->calls.push_back("ResumeSound");
}

void RecordingClipPlayer::FadingSound(double initialFading, double fadingStep) {
  record_->calls.push_back("FadingSound " + std::to_string(initialFading) + " " + std::to_string(fadingStep));
}

// Each player gets its own record, held by both sides: a test can read players[0] after the
// runtime has dropped the player, or clear its `playing` to end the clip.
std::shared_ptr<ClipPlayer> RecordingSound::NewPlayer() {
  auto record = std::make_shared<ClipRecord>();
  players.push_back(record);
  return std::make_shared<RecordingClipPlayer>(record);
}

// The argument is only logged; the same volume answers for any value.
double RecordingSound::GetVolume(std::int64_t which) {
  volumeQueries.push_back(which);
  return volume;
}

std::shared_ptr<UpperSegService> RecordingDovrapp::NewUpperSegService() {
  // A refusal leaves no entry in `segServices`, so its size counts the services really made.
  if (!offersUpperSeg) return nullptr;
  auto record = std::make_shared<UpperSegRecord>();
  segServices.push_back(record);
  // The settings are passed in at creation, so changing segInitStatus or segMask afterwards
  // affects only services made later.
  return std::make_shared<RecordingUpperSegService>(record, segOffersSetType, segInitStatus, segMask);
}

std::int64_t RecordingAI::GetMakeUpLevel() {
  Count(AIOperation::GetMakeUpLevel);
  return makeUpLevel;
}

HostImage RecordingAI::GetImageCB() {
  Count(AIOperation::GetImageCB);
  return image;
}

void RecordingAI::PublishImageCB(std::int64_t width, std::int64_t height, std::int64_t textureId) {
  Count(AIOperation::PublishImageCB);
  published.push_back({width, height, textureId});
}

void RecordingAI::OnTriggerCB(std::int64_t extra) {
  Count(AIOperation::OnTriggerCB);
  triggers.push_back(extra);
}

std::optional<std::int64_t> RecordingAI::GetFrameIndex() {
  Count(AIOperation::GetFrameIndex);
  return frameIndex;
}

// Null means the id has no entry in `pictures`, even if `glPictures` has one; the two maps are not
// linked. The id itself is not logged, only the call.
tamrixcore::PixelStreamPtr RecordingAI::GetCustomTexture(std::int64_t id) {
  Count(AIOperation::GetCustomTexture);
  const auto found = pictures.find(id);
  return found == pictures.end() ? nullptr : found->second;
}

bool RecordingAI::IsCustomTextureChanged(std::int64_t id) {
  Count(AIOperation::IsCustomTextureChanged);
  return changedPictures.count(id) > 0;
}

bool RecordingAI::CustomTextureIsGLResource(std::int64_t id) {
  Count(AIOperation::CustomTextureIsGLResource);
  return glPictures.count(id) > 0;
}

// Looks the id up by itself, so a caller that did not ask CustomTextureIsGLResource gets nullopt
// for an unknown id.
std::optional<HostTexture> RecordingAI::GetCustomTextureGLResource(std::int64_t id) {
  Count(AIOperation::GetCustomTextureGLResource);
  const auto found = glPictures.find(id);
  if (found == glPictures.end()) return std::nullopt;
  return found->second;
}

std::optional<std::int64_t> RecordingAI::GetPhotoNumOfPhotoVideo() {
  Count(AIOperation::GetPhotoNumOfPhotoVideo);
  return photoCount;
}

tamrixcore::PixelStreamPtr RecordingAI::GetMorphTexture(std::int64_t picture) {
  Count(AIOperation::GetMorphTexture);
  // The number is logged before the lookup, so requests for pictures that do not exist are listed
  // too.
  morphPictureCalls.push_back(picture);
  const auto found = morphPictures.find(picture);
  return found == morphPictures.end() ? nullptr : found->second;
}

// Has its own log, separate from the one for textures. A picture stored with an empty list returns
// that empty list; only an absent picture gives nullopt.
std::optional<Numbers> RecordingAI::GetMorphLandmarks(std::int64_t picture) {
  Count(AIOperation::GetMorphLandmarks);
  morphLandmarkCalls.push_back(picture);
  const auto found = morphLandmarks.find(picture);
  if (found == morphLandmarks.end()) return std::nullopt;
  return found->second;
}

void RecordingAI::OnErrorReport(std::int64_t code) {
  Count(AIOperation::OnErrorReport);
  errorReports.push_back(code);
}

// The flag does not gate the other ARKit answers: with it false, they still return whatever their
// fields hold.
bool RecordingAI::GetARKitFlag() {
  Count(AIOperation::GetARKitFlag);
  return arkitFlag;
}

std::optional<std::int64_t> RecordingAI::GetARKitFaceNum() {
  Count(AIOperation::GetARKitFaceNum);
  return arkitFaceNum;
}

std::optional<Numbers> RecordingAI::GetARKitParams() {
  Count(AIOperation::GetARKitParams);
  return arkitParams;
}

std::optional<Numbers> RecordingAI::GetARKitLeftEyeTransform() {
  Count(AIOperation::GetARKitLeftEyeTransform);
  return arkitLeftEye;
}

std::optional<Numbers> RecordingAI::GetARKitRightEyeTransform() {
  Count(AIOperation::GetARKitRightEyeTransform);
  return arkitRightEye;
}

}  // namespace glimmora::host

namespace glimmora::host {

// The "SDFInfo:" prefix tells this cache's entries from the other two in the shared log. The log
// holds only the id; the table is kept by pointer in `infos`, where a repeated id replaces the
// earlier one.
void RecordingSDFInfo::SetSDFSubtitleInfo(std::int64_t subtitleId, const value::TablePtr& info) {
  record_.calls.push_back("SDFInfo:SetSDFSubtitleInfo " + std::to_string(subtitleId));
  record_.infos[subtitleId] = info;
}

// Empties the stored infos but not `calls`, so what happened before the clear stays visible.
void RecordingSDFInfo::ClearSDFInfos() {
  record_.calls.push_back("SDFInfo:ClearSDFInfos");
  record_.infos.clear();
}

// Answers are keyed by position in the request, not by code point. With pictures for 65 and 67, a
// request for 65, 66, 67 fills keys 1 and 3 and leaves 2 unset.
value::TablePtr RecordingTextureStreamRepo::GetTextureStreams(std::int64_t requestId,
                                                              const std::vector<value::Value>& emoji) {
  record_.calls.push_back("TextureStreamRepo:GetTextureStreams " + std::to_string(requestId));
  value::TablePtr answer = value::Table::Make();
  for (std::size_t i = 0; i < emoji.size(); ++i) {
    const std::optional<std::int64_t> code = emoji[i].asInteger();
    // A value that is not an integer takes the same path as an unknown code: end() here, so its
    // position is skipped.
    auto found = code ? record_.pictures.find(*code) : record_.pictures.end();
    if (found != record_.pictures.end()) answer->rawset(static_cast<std::int64_t>(i + 1), found->second);
  }
  return answer;
}

// Only logs the call. `pictures` holds the test's prepared answers, not cached data, so it stays
// usable after a clear.
void RecordingTextureStreamRepo::Clear() {
  record_.calls.push_back("TextureStreamRepo:Clear");
}

// Setting the same text again replaces its index in the map, while both calls stay in the log.
void RecordingFontIndex::Set(const std::string& text, std::int64_t index) {
  record_.calls.push_back("FontIndex:Set " + text + " " + std::to_string(index));
  record_.fontIndices[text] = index;
}

void RecordingFontIndex::Clear() {
  record_.calls.push_back("FontIndex:Clear");
  record_.fontIndices.clear();
}

}  // namespace glimmora::host
