#pragma once
// MachinelearningService: one object of the native machine-learning service (iris, hand, face,
// portrait and hair detectors). It is set up for one native type and frame size, runs on a frame's
// pixel stream with the current faces' landmarks, and answers points and confidences, a box or
// gesture array, a mask, and per-face results. This stand-in answers what its runtime's ServiceFeed
// holds for its type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mlservice/service_feed.h"

namespace glimmora::mlservice {

class MachinelearningService {
 public:
  MachinelearningService(std::shared_ptr<ServiceFeed::State> feed, std::shared_ptr<ServiceRecord> record);

  // Both before Init. The model root is an absolute folder; the model files under it pass unread.
  void SetType(std::int64_t nativeType);
  void SetModelAndParamsWin(std::int64_t modelType, std::string modelRoot);
  // Answers at once, 0 for success; the models may go on loading (GetInitStatus, MLInitStatus).
  std::int64_t Init(int width, int height);
  // INITING while the feed's start delay lasts (each call counts one poll), then the fed state.
  std::int64_t GetInitStatus() const;

  // Runs on the frame (the landmarks in frame pixels, 106 per face, or none). Without a frame, or
  // before a successful Init, a run finds nothing.
  RunAnswer Run(const std::optional<Points>& landmarks, const tamrixcore::PixelStreamPtr& stream);
  // The mask of the last run (its size is the mask size), or null.
  tamrixcore::PixelStreamPtr GetMask() const;
  tamrixcore::PixelStreamPtr GetMask(const tamrixcore::PixelStreamPtr& stream) const;

  // Face results of the last run: the number of faces holding a data kind, and one face's list
  // (index from 1), absent past the faces or for a kind the face lacks.
  std::int64_t GetCount(std::int64_t dataType) const;
  std::optional<std::vector<double>> GetData(std::int64_t index, std::int64_t dataType) const;

  void SetExtraDetectFlag(std::int64_t flag);

  const ServiceRecord& Record() const { return *record_; }

 private:
  const TypeFeed* Feed() const;

  std::shared_ptr<ServiceFeed::State> feed_;
  std::shared_ptr<ServiceRecord> record_;
  bool initialised_ = false;
  mutable int statusPolls_ = 0;  // GetInitStatus calls since the last Init
  tamrixcore::PixelStreamPtr lastMask_;
  std::vector<FaceData> lastFaces_;
};

}  // namespace glimmora::mlservice
