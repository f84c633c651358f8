/*
 * Builds the template's sequences and slices, advances them each frame and takes them down.
 * LoadConfig makes the key-point sequences first and the base-video slices after them, carrying
 * the first fault through both steps. Any fault ends in ReleaseResource, so a failed load leaves
 * both lists empty and the camera video set to show. The private load helpers run inside the
 * RuntimeScope that LoadConfig opens.
 */
#include "templates/wemba/wemba_manager.h"

#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "runtime/runtime.h"
#include "templates/wemba/custom_texture.h"
#include "templates/wemba/morph_portrait_sequences.h"
#include "templates/wemba/sequence_variant.h"

namespace glimmora::templates::wemba {
namespace {

MaskSequenceParameters ParametersOf(const KeyPointEntry& entry) {
  return {entry.customID,  entry.channel, entry.isText,  entry.materialName,
          entry.alphaMode, entry.split,   entry.position};
}

std::string SliceLine(const BaseVideoConfig& base, const BaseSlice& slice) {
  return "halvine: blendmode = " + slice.blendMode.value_or("none") +
         "@@ rows = " + std::to_string(base.rows) + " cols = " + std::to_string(base.cols) +
         "@@ location = " + std::to_string(slice.row) + " " + std::to_string(slice.col);
}

}  // namespace

wembamanager::wembamanager(runtime::Runtime& runtime)
    : feature::FeatureModule("wembamanager"), runtime_(runtime) {}

void wembamanager::Initialize(const feature::FeatureSetup& setup) {
  masksequence.clear();
  basevideosequences.clear();
  maincamera = setup.camera;
}

bool wembamanager::LoadConfig(const std::string& configPath) {
  runtime::RuntimeScope scope(runtime_);
  const VideoTemplateRead read = ReadVideoTemplateConfig(runtime_, configPath);
  if (!read.config) return true;
  const VideoTemplateConfig& config = *read.config;
  std::optional<std::string> fault;
  if (config.keyPointFiles) fault = LoadKeyPointFiles(config, read.fault);
  if (config.baseVideo) {
    // The load fails on the holds flags, not on read.loads. An earlier fault, such as an
    // unreadable keypoint file, keeps its place, and the slices are built even then.
    if (!fault && !config.baseVideo->holds) fault = read.fault;
    LoadBaseVideo(*config.baseVideo);
  } else {
    core::ERROR(std::string(kOldVersionLine));
  }
  if (!fault) return true;
  // Takes down what was already made and shows the camera video that LoadBaseVideo may have
  // hidden.
  ReleaseResource();
  // The last line of a failed load says why, whatever was logged after the fault.
  core::ERROR("wembamanager: the video template does not load: " + *fault);
  return false;
}

std::optional<std::string> wembamanager::LoadKeyPointFiles(const VideoTemplateConfig& config,
                                                           const std::string& readFault) {
  runtime_.Get<CustomTexture>().Initialize();
  const std::vector<KeyPointEntry>& entries = *config.keyPointFiles;
  // An empty list passes on any platform since it needs no sequence. With entries, returning here
  // gives one line for the platform instead of a failure for each entry.
  if (!entries.empty() && !SelectSequenceVariant()) {
    const std::string line = "the keypoint entries have no sequence on " + PlatformName() +
                             " (Windows, Android and iOS have them)";
    core::ERROR("wembamanager: " + line);
    return line;
  }
  std::optional<std::string> fault;
  for (const KeyPointEntry& entry : entries) {
    // Entries are read in order and before the base video, so the section's first fault belongs to
    // the first entry that does not hold. If entry 2 of 3 is that one, file 1 is parsed, while 2
    // and 3 are made and appended without parsing.
    if (!fault && !entry.holds) fault = readFault;
    std::unique_ptr<MaskSequenceBase> sequence = MakeSequence(config, entry);
    if (!sequence) {
      if (!fault) fault = "no sequence for keypoint entry " + std::to_string(entry.position);
      continue;
    }
    sequence->After();
    masksequence.push_back(std::move(sequence));
    // The local pointer is null after the move, so the sequence is reached through the list.
    if (!fault && !masksequence.back()->ParseKeypointFile(entry.path.fullPath.value_or(entry.path.joined)))
      fault = "the keypoint file " + entry.path.joined + " could not be read";
  }
  return fault;
}

std::unique_ptr<MaskSequenceBase> wembamanager::MakeSequence(const VideoTemplateConfig& config,
                                                             const KeyPointEntry& entry) {
  const CanvasSize canvas{config.canvasWidth, config.canvasHeight};
  // ReadEntry chooses Morph or LivePortrait only when the matching optional is filled; the
  // dereferences here rest on that.
  if (entry.kind == SequenceKind::Morph)
    return MakeMorphSequence(runtime_, ParametersOf(entry), *entry.morph, canvas);
  if (entry.kind == SequenceKind::LivePortrait)
    return MakeLivePortraitSequence(runtime_, ParametersOf(entry), *entry.livePortrait, canvas);
  return MakeMaskSequence(runtime_, ParametersOf(entry));
}

void wembamanager::LoadBaseVideo(const BaseVideoConfig& base) {
  core::ERROR(std::string(kNewVersionLine));
  // Hidden even when the slice list is empty; ReleaseResource shows it again.
  runtime_.Get<detection_sources::videodecet>().Source().SetShow(false);
  for (const BaseSlice& slice : base.slices) {
    const SliceParameters parameters{base.rows, base.cols, slice.row, slice.col, slice.blendMode};
    std::unique_ptr<BaseVideoSlice> made;
    // Both numbers must be 0 for the base slice; a cell such as [1, 2] is blended and logged.
    if (slice.row == 0 && slice.col == 0) {
      made = std::make_unique<Normalbase>(runtime_, parameters);
    } else {
      made = std::make_unique<BlendBase>(runtime_, parameters);
      core::ERROR(SliceLine(base, slice));
    }
    made->After();
    basevideosequences.push_back(std::move(made));
  }
}

void wembamanager::Update(double def) {
  runtime::RuntimeScope scope(runtime_);
  // The test is for a time having been set, so a host time of 0 is used too. Until then these
  // sequences get def, as the slices do on every call.
  for (const std::unique_ptr<MaskSequenceBase>& sequence : masksequence)
    sequence->Update(sequence->Offers().PlaysOnHostTime() && timeElapsed ? *timeElapsed : def);
  for (const std::unique_ptr<BaseVideoSlice>& slice : basevideosequences) slice->Update(def);
}

bool wembamanager::ReleaseResource() {
  runtime::RuntimeScope scope(runtime_);
  // Clear goes through the objects, so it must come before the lists are emptied. With empty lists
  // the loops do nothing, and the video and picture cache are still reset.
  for (const std::unique_ptr<MaskSequenceBase>& sequence : masksequence)
    if (sequence->Offers().clear) sequence->Clear();
  masksequence.clear();
  for (const std::unique_ptr<BaseVideoSlice>& slice : basevideosequences) slice->Clear();
  basevideosequences.clear();
  runtime_.Get<detection_sources::videodecet>().Source().SetShow(true);
  runtime_.Get<CustomTexture>().Clear();
  return true;
}

void wembamanager::SetMaskVideoTexture(const value::Value& textureId, const value::Value& size) {
  runtime::RuntimeScope scope(runtime_);
  for (const std::unique_ptr<MaskSequenceBase>& sequence : masksequence)
    sequence->SetMaskTexture(textureId, size);
}

bool wembamanager::DoMorph(const value::Value& indices, const value::Value& showTimes,
                           const value::Value& transitionTimes) {
  runtime::RuntimeScope scope(runtime_);
  // When no sequence offers the operation the answer is true. On a false, the sequences already
  // visited are not rolled back.
  for (const std::unique_ptr<MaskSequenceBase>& sequence : masksequence)
    if (sequence->Offers().doMorph && !sequence->DoMorph(indices, showTimes, transitionTimes)) return false;
  return true;
}

bool wembamanager::UpdateTessalyMaterial() {
  runtime::RuntimeScope scope(runtime_);
  // A sequence that lacks the operation is passed over rather than counted as a failure, so an
  // empty list answers true.
  for (const std::unique_ptr<MaskSequenceBase>& sequence : masksequence)
    if (sequence->Offers().updateTessalyMaterial && !sequence->UpdateTessalyMaterial()) return false;
  return true;
}

}  // namespace glimmora::templates::wemba
