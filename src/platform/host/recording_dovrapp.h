#pragma once
// A host bridge that answers what it is given and records what it is handed: the test double of
// `dovrapp`, and what a host without detectors of its own (the desktop host) can register.
//
//   auto bridge = std::make_shared<host::RecordingDovrapp>();
//   bridge->ai.rawarray = faces;                      // GetRawarray answers these from now on
//   bridge->ai.Withdraw(host::AIOperation::GetMotionResult);   // a host without the operation
//   runtime.Get<host::BridgeModule>().Register(bridge);
//   ... bridge->ai.activeActions.back() ...           // the codes last switched on at the host
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/host/dovrapp.h"
#include "platform/host/recording_sound.h"

namespace glimmora::host {

class RecordingAI : public AI {
 public:
  // Offers every operation until some are withdrawn.
  RecordingAI();
  void Withdraw(AIOperation operation) { offered_.erase(operation); }
  void Offer(AIOperation operation) { offered_.insert(operation); }
  bool Offers(AIOperation operation) const override { return offered_.count(operation) > 0; }

  bool RefreshedRawarray() override;
  std::optional<Numbers> GetRawarray() override;
  std::optional<Numbers> GetExtraFacePoints() override;
  std::optional<Numbers> GetMotionResult() override;
  std::optional<Numbers> GetFaceVisibility() override;
  void ActiveActions(const std::vector<std::int64_t>& actions) override;
  void PushNewFaceLandMark(const Numbers& landmarks) override;
  void PushNewFaceAdavanceLandmark(const Numbers& landmarks) override;
  void OnUpdateStream(const tamrixcore::PixelStreamPtr& stream) override;

  // How many times an operation was called (offered or not: callers must ask first).
  int Calls(AIOperation operation) const;

  // What the host answers.
  bool refreshed = true;
  std::optional<Numbers> rawarray, extraFacePoints, motionResult, faceVisibility;
  // What it was handed, call by call.
  std::vector<std::vector<std::int64_t>> activeActions;
  std::vector<Numbers> pushedLandmarks, pushedAdvanceLandmarks;
  std::vector<tamrixcore::PixelStreamPtr> streams;

 private:
  void Count(AIOperation operation) { ++calls_[operation]; }
  std::set<AIOperation> offered_;
  std::map<AIOperation, int> calls_;
};

// What a recording segmentation service was asked and answers.
struct UpperSegRecord {
  std::optional<std::int64_t> type;
  std::optional<int> width, height;
  std::string modelPath;
  std::optional<int> speedId;
  std::optional<double> threshold;
  int runs = 0;
  tamrixcore::PixelStreamPtr lastInput;
};

class RecordingUpperSegService : public UpperSegService {
 public:
  RecordingUpperSegService(std::shared_ptr<UpperSegRecord> record, bool offersSetType,
                           std::int64_t initStatus, tamrixcore::PixelStreamPtr mask)
      : record_(std::move(record)),
        offersSetType_(offersSetType),
        initStatus_(initStatus),
        mask_(std::move(mask)) {}

  bool OffersSetType() const override { return offersSetType_; }
  void SetType(std::int64_t type) override { record_->type = type; }
  std::int64_t Init(int width, int height, const std::string& modelPath) override;
  tamrixcore::PixelStreamPtr GetConstTexStream(int width, int height, int value) override;
  void SetSpeedId(int speed) override { record_->speedId = speed; }
  void SetThreshold(double threshold) override { record_->threshold = threshold; }
  tamrixcore::PixelStreamPtr Run(const tamrixcore::PixelStreamPtr& stream) override;

 private:
  std::shared_ptr<UpperSegRecord> record_;
  bool offersSetType_;
  std::int64_t initStatus_;
  tamrixcore::PixelStreamPtr mask_;
};

class RecordingDovrapp : public Dovrapp {
 public:
  AI* GetAI() override { return offersAI ? &ai : nullptr; }
  // A new recording service when the class is offered; its record joins `segServices`.
  std::shared_ptr<UpperSegService> NewUpperSegService() override;

  RecordingAI ai;
  bool offersAI = true;
  // The segmentation class: offered or not, with SetType or not, and what its instances answer.
  bool offersUpperSeg = true;
  bool segOffersSetType = true;
  std::int64_t segInitStatus = 0;
  tamrixcore::PixelStreamPtr segMask;
  std::vector<std::shared_ptr<UpperSegRecord>> segServices;

  // The Sound class: offered or not, the level its GetVolume answers, the players it made.
  std::shared_ptr<Sound> NewSound() override;
  std::optional<double> GetSoundVolume(int argument) override;
  bool offersSound = true;
  double volume = 0;
  std::vector<int> volumeArguments;
  std::vector<std::shared_ptr<SoundRecord>> sounds;
};

}  // namespace glimmora::host
