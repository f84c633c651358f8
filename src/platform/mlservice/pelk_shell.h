#pragma once
// PelkShell: the native face tracker of the module `mlpelk`, which the recorded-video test source
// runs on each image. The tracker is not on this machine: the runtime's PelkModule holds the faces
// every later Update finds (fed by the host or a test, as the ML service is) and records what the
// trackers were asked.
//
//   runtime.Get<mlservice::PelkModule>().State().faces = {{landmarks, {pitch, roll, yaw}}};
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "maths/maths.h"
#include "platform/tamrixcore/pixel_stream.h"

namespace glimmora::mlservice {

struct TrackedFace {
  std::vector<double> landmarks;  // x, y pairs in pixels, 106 pairs
  maths::vector3 angles{0.0f};    // pitch, roll, yaw in degrees
};

struct PelkState {
  std::vector<TrackedFace> faces;  // what each Update finds
  std::optional<int> maxFaces;     // the last SetMaxDetectFaces
  int runs = 0;
  tamrixcore::PixelStreamPtr lastStream;
};

class PelkShell {
 public:
  explicit PelkShell(std::shared_ptr<PelkState> state) : state_(std::move(state)) {}

  void SetMaxDetectFaces(int count) { state_->maxFaces = count; }
  // Runs on the frame: the faces found are the fed ones (none without a frame).
  void Update(const tamrixcore::PixelStreamPtr& stream);
  std::int64_t GetFaceCount() const { return static_cast<std::int64_t>(found_.size()); }
  // Face i from 1; empty past the faces.
  std::vector<double> GetLandmark(std::int64_t i) const;
  std::optional<maths::vector3> GetAngular(std::int64_t i) const;

 private:
  std::shared_ptr<PelkState> state_;
  std::vector<TrackedFace> found_;
};

class PelkModule {
 public:
  std::shared_ptr<PelkShell> Create() const { return std::make_shared<PelkShell>(state_); }
  PelkState& State() { return *state_; }

 private:
  std::shared_ptr<PelkState> state_ = std::make_shared<PelkState>();
};

}  // namespace glimmora::mlservice
