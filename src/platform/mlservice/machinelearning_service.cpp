/*
 * Answers a detector's calls from what was fed for its native type, and writes each request into a
 * record shared with the feed. Init decides whether later runs may find anything. Run then copies
 * the fed mask and faces into the object, and GetMask, GetCount and GetData read only those
 * copies. The fed values are looked up anew on each Init, poll and run, so refeeding a type
 * reaches objects that already exist.
 */
#include "platform/mlservice/machinelearning_service.h"

#include "platform/mlservice/feed_state.h"

namespace glimmora::mlservice {

namespace {
constexpr std::int64_t kUninit = 0;    // MLInitStatus::UNINIT
constexpr std::int64_t kIniting = 1;   // MLInitStatus::INITING
constexpr std::int64_t kInitFail = 3;  // MLInitStatus::INITFAIL
// Stands in when no type is set or nothing was fed for it. By its defaults Init answers 0, polling
// answers 2 and a run finds nothing.
const TypeFeed kNothingFed;
}  // namespace

MachinelearningService::MachinelearningService(std::shared_ptr<ServiceFeed::State> feed,
                                               std::shared_ptr<ServiceRecord> record)
    : feed_(std::move(feed)), record_(std::move(record)) {}

// Never null, so callers use the result unchecked.
const TypeFeed* MachinelearningService::Feed() const {
  if (!record_->type) return &kNothingFed;
  const TypeFeed* fed = feed_->Find(*record_->type);
  return fed ? fed : &kNothingFed;
}

void MachinelearningService::SetType(std::int64_t nativeType) {
  record_->type = nativeType;
}

void MachinelearningService::SetModelAndParamsWin(std::int64_t modelType, std::string modelRoot) {
  record_->modelType = modelType;
  record_->modelRoot = std::move(modelRoot);
}

std::int64_t MachinelearningService::Init(int width, int height) {
  record_->initSize = maths::vector2(static_cast<float>(width), static_cast<float>(height));
  // The size is judged before the feed: Init(0, 720) answers 2 whatever is fed.
  const std::int64_t status = width > 0 && height > 0 ? Feed()->initStatus : 2;  // PARAMS_ERROR
  initialised_ = status == 0;
  statusPolls_ = 0;
  return status;
}

std::int64_t MachinelearningService::GetInitStatus() const {
  // Every Init stores a size, even one that fails, so a missing size means Init was never called.
  if (!record_->initSize) return kUninit;
  if (!initialised_) return kInitFail;
  const TypeFeed* fed = Feed();
  // With startPolls 2, the first two calls answer INITING and the third the loading state.
  if (statusPolls_ < fed->startPolls) {
    ++statusPolls_;
    return kIniting;
  }
  return fed->loadingState;
}

RunAnswer MachinelearningService::Run(const std::optional<Points>& landmarks,
                                      const tamrixcore::PixelStreamPtr& stream) {
  // Recorded before the check below, so a run that finds nothing still counts.
  ++record_->runs;
  record_->lastLandmarks = landmarks;
  record_->lastStream = stream;
  if (!initialised_ || !stream) {
    // Nothing to look at: no points, no mask, no faces.
    lastMask_.reset();
    lastFaces_.clear();
    return {};
  }
  const TypeFeed* fed = Feed();
  lastMask_ = fed->mask;
  lastFaces_ = fed->faces;
  return fed->run;
}

tamrixcore::PixelStreamPtr MachinelearningService::GetMask() const {
  return lastMask_;
}

tamrixcore::PixelStreamPtr MachinelearningService::GetMask(const tamrixcore::PixelStreamPtr&) const {
  return lastMask_;
}

std::int64_t MachinelearningService::GetCount(std::int64_t dataType) const {
  std::int64_t count = 0;
  // A face counts if it has the kind at all, even with an empty list.
  for (const FaceData& face : lastFaces_) count += face.count(dataType) ? 1 : 0;
  return count;
}

std::optional<std::vector<double>> MachinelearningService::GetData(std::int64_t index,
                                                                   std::int64_t dataType) const {
  // Checked before the cast, since index 0 would wrap to a huge position.
  if (index < 1 || index > static_cast<std::int64_t>(lastFaces_.size())) return std::nullopt;
  const FaceData& face = lastFaces_[static_cast<size_t>(index - 1)];
  auto it = face.find(dataType);
  if (it == face.end()) return std::nullopt;
  return it->second;
}

void MachinelearningService::SetExtraDetectFlag(std::int64_t flag) {
  record_->extraFlags.push_back(flag);
}

}  // namespace glimmora::mlservice
