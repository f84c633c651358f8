#pragma once
// StylishFilters: the feature `stylishFilters`, a package's chain of full-screen post effects on the
// camera of its layer (the entry gives "Stylish") whose parameters follow keyframed tracks over a
// looping frame counter. The package describes it under `StylishFilters` of its config.json: `Loop`
// (frames of the loop; a number or a text holding one) and `MainCameraEffects` (PostEffectRender).
//
// LoadConfig always answers true; a config without `StylishFilters` changes nothing. Update advances
// the chain by one frame (the time step is not used); the counter wraps to 0 once it reaches `Loop`
// or passes it (so a counter left beyond the `Loop` of a newly loaded chain wraps at once), and never
// wraps without a positive `Loop`. OnRecordStart sets the counter to 0; ReleaseResource deletes the
// chain's effects and keeps the counter.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "feature/capabilities.h"
#include "feature/feature_module.h"
#include "filter/stylish/main_camera_sequence.h"
#include "runtime/runtime_fwd.h"

namespace glimmora::filter {

class StylishFilters : public feature::FeatureModule,
                       public feature::Showing,
                       public feature::RecordingAware {
 public:
  // The chain reads the date and time for its formatters from `clock` (the machine's by default).
  explicit StylishFilters(runtime::Runtime& runtime, LocalClock clock = SystemLocalTime);

  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  void Update(double timespan) override;
  bool ReleaseResource() override;
  void SetShow(bool show) override;
  void OnRecordStart() override;
  void OnRecordStop() override {}

  bool Loaded() const { return loaded_; }
  std::int64_t FrameIndex() const { return frameIndex_; }
  std::optional<double> Loop() const { return loop_; }
  const MainCameraSequence* Sequence() const { return sequence_.get(); }

 private:
  runtime::Runtime& runtime_;
  LocalClock clock_;
  std::string cameraLayer_;
  std::unique_ptr<MainCameraSequence> sequence_;
  std::optional<double> loop_;
  std::int64_t frameIndex_ = 0;
  bool loaded_ = false;
};

}  // namespace glimmora::filter
