#include "platform/host/recording_dovrapp.h"

namespace glimmora::host {

RecordingAI::RecordingAI()
    : offered_{AIOperation::RefreshedRawarray,   AIOperation::GetRawarray,
               AIOperation::GetExtraFacePoints,  AIOperation::GetMotionResult,
               AIOperation::GetFaceVisibility,   AIOperation::ActiveActions,
               AIOperation::PushNewFaceLandMark, AIOperation::PushNewFaceAdavanceLandmark,
               AIOperation::OnUpdateStream} {}

bool RecordingAI::RefreshedRawarray() {
  Count(AIOperation::RefreshedRawarray);
  return refreshed;
}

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

void RecordingAI::OnUpdateStream(const tamrixcore::PixelStreamPtr& stream) {
  Count(AIOperation::OnUpdateStream);
  streams.push_back(stream);
}

int RecordingAI::Calls(AIOperation operation) const {
  auto it = calls_.find(operation);
  return it == calls_.end() ? 0 : it->second;
}

std::int64_t RecordingUpperSegService::Init(int width, int height, const std::string& modelPath) {
  record_->width = width;
  record_->height = height;
  record_->modelPath = modelPath;
  return initStatus_;
}

tamrixcore::PixelStreamPtr RecordingUpperSegService::GetConstTexStream(int width, int height, int value) {
  return tamrixcore::MakeConstStream(width, height, tamrixcore::PF_L8, static_cast<std::uint8_t>(value));
}

tamrixcore::PixelStreamPtr RecordingUpperSegService::Run(const tamrixcore::PixelStreamPtr& stream) {
  ++record_->runs;
  record_->lastInput = stream;
  return mask_;
}

std::shared_ptr<UpperSegService> RecordingDovrapp::NewUpperSegService() {
  if (!offersUpperSeg) return nullptr;
  auto record = std::make_shared<UpperSegRecord>();
  segServices.push_back(record);
  return std::make_shared<RecordingUpperSegService>(record, segOffersSetType, segInitStatus, segMask);
}

std::shared_ptr<Sound> RecordingDovrapp::NewSound() {
  if (!offersSound) return nullptr;
  sounds.push_back(std::make_shared<SoundRecord>());
  return std::make_shared<RecordingSound>(sounds.back());
}

std::optional<double> RecordingDovrapp::GetSoundVolume(int argument) {
  if (!offersSound) return std::nullopt;
  volumeArguments.push_back(argument);
  return volume;
}

}  // namespace glimmora::host
