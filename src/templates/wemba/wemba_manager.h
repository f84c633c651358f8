#pragma once
// wembamanager: the video template as the camera entry drives it, the feature module of the entry's
// slot "wembamanager" (registered by the library's Install). The entry initialises it with the main
// camera at start-up (after the filter loader, before the pupil stickers), runs its LoadConfig in the
// package load chain (after the photo-to-video template, before the expression avatar), its Update
// each frame while a package is loaded (after the pupil stickers, before the photo-to-video template)
// and its ReleaseResource at unload (right after the photo-to-video template's); the host entries
// SetMaskVideoTexture, DoMorph, UpdateTessalyMaterial and SetElapsedTime reach it as
// VideoTemplateOperations.
//
// It owns two ordered lists: the mask sequences, one per entry of the `cout_out` section's
// KeyPointFiles, and the base-video slices, one per slice of its BaseVideo. While slices are loaded the
// camera video is hidden: the slices draw the template video themselves.
//
// LoadConfig (config.json): the section read (ReadVideoTemplateConfig); without `cout_out`, true at
// once. With KeyPointFiles, the host picture cache reset, then per entry in order (its position i from
// 1): the sequence made (morph and live-portrait kinds by their selectors, else a mask sequence),
// filed in Output (After), appended; while the load still holds, its keypoint file read
// (ParseKeypointFile), whose answer becomes the load's. An entry whose checks failed (logged by the
// reader) fails the load from that entry on: later files are not read, their sequences still made.
// With BaseVideo: "New version halvine! The texture will be cut", the camera video hidden, a
// Normalbase for [0, 0] and a BlendBase for every other cell ("halvine: blendmode = MODE@@ rows = R
// cols = C@@ location = ROW COLUMN"), each placed and appended; without it "Old version halvine! The
// texture will not be cut". A false load runs ReleaseResource before it answers, then logs
// "wembamanager: the video template does not load: " and the first fault (so the last error of the
// load says why, whatever the slices logged after it).
//
// Decided where the template leaves it open:
//   - on a platform without sequence variants (macOS) a section with keypoint entries fails the load
//     with an error line naming the platform; no sequence is made;
//   - an entry with Morph is a morph sequence, one with LivePortrait (and no Morph) a live-portrait
//     sequence (morph_portrait_sequences.h). The face-morph and portrait services are one object each
//     for the runtime: a second Morph entry replaces the first's renderer (both then show it), a second
//     LivePortrait entry the first's portrait; the first Clear at release releases it and the later
//     ones find nothing to release.
//
// timeElapsed (the host's play time, SetElapsedTime) is none until set and outlives release and
// reload, as the host's template clock does.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feature/feature_module.h"
#include "feature/operations.h"
#include "runtime/runtime_fwd.h"
#include "templates/wemba/base_video_slices.h"
#include "templates/wemba/mask_sequence.h"
#include "templates/wemba/video_template_config.h"

namespace glimmora::templates::wemba {

inline constexpr std::string_view kNewVersionLine = "New version halvine! The texture will be cut";
inline constexpr std::string_view kOldVersionLine = "Old version halvine! The texture will not be cut";

class wembamanager : public feature::FeatureModule, public feature::VideoTemplateOperations {
 public:
  explicit wembamanager(runtime::Runtime& runtime);

  // Empties both lists and keeps the main camera.
  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  // Every sequence (morph and live-portrait ones with the host's time once it is set), then every slice.
  void Update(double def) override;
  bool ReleaseResource() override;

  void SetMaskVideoTexture(const value::Value& textureId, const value::Value& size) override;
  // The sequences that offer the operation, in order; the first false ends the visit with false.
  bool DoMorph(const value::Value& indices, const value::Value& showTimes,
               const value::Value& transitionTimes) override;
  bool UpdateTessalyMaterial() override;
  void SetElapsedTime(double time) override { timeElapsed = time; }

  std::shared_ptr<render::CameraNode> maincamera;
  std::vector<std::unique_ptr<MaskSequenceBase>> masksequence;
  std::vector<std::unique_ptr<BaseVideoSlice>> basevideosequences;
  std::optional<double> timeElapsed;

 private:
  // The entries' sequences, their keypoint files read until the first fault; that fault, if any.
  std::optional<std::string> LoadKeyPointFiles(const VideoTemplateConfig& config,
                                               const std::string& readFault);
  std::unique_ptr<MaskSequenceBase> MakeSequence(const VideoTemplateConfig& config,
                                                 const KeyPointEntry& entry);
  void LoadBaseVideo(const BaseVideoConfig& base);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::wemba
