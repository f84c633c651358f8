/*
 * Builds the sequences of a photo-to-video package, advances them frame by frame and tears them
 * down again. LoadConfig fills the lists from the parsed configuration, Update walks whatever was
 * built, and ReleaseResource clears and empties it. Initialize has to run before LoadConfig,
 * because the main camera it stores is handed to the filter queue and to several of the sequences.
 * The texture and text calls work on the same lists, so they have no effect while no package is
 * loaded.
 */
#include "templates/quillmere/quillmeremanager.h"

#include "core/logging.h"
#include "detection_sources/videodecet.h"
#include "feature/script_garbage.h"
#include "platform/corelib/file_system.h"
#include "render/filter/filter_queue.h"
#include "runtime/runtime.h"
#include "templates/keypoints/keypoint_file_parser.h"
#include "templates/quillmere/base_sequence_blend.h"
#include "templates/quillmere/custom_texture.h"
#include "templates/wemba/sequence_variant.h"

namespace glimmora::templates::quillmere {

// The range is tested at 64 bits before the cast, so a huge count cannot wrap into a valid set. A
// count of 2 gives 2; 0 and 4 give nothing, which makes SetLyric leave every line as it is.
std::optional<int> LyricSetFor(std::int64_t textureCount) {
  if (textureCount >= 1 && textureCount <= 3) return static_cast<int>(textureCount);
  return std::nullopt;
}

quillmeremanager::quillmeremanager(runtime::Runtime& runtime)
    : feature::FeatureModule("quillmeremanager"), runtime_(runtime) {}

// Lets go of references without calling Clear on the sequences, so a caller that wants them
// cleared does that first, as ReleaseResource does. Each lyric line is held twice, by its own set
// and by lyricsequence, so both have to be emptied before the line can go.
void quillmeremanager::DropSequences() {
  basevideosequences.clear();
  photosequences.clear();
  lyric1.clear();
  lyric2.clear();
  lyric3.clear();
  lyricsequence.clear();
  quotation.clear();
  m_sequence.reset();
}

void quillmeremanager::Initialize(const feature::FeatureSetup& setup) {
  DropSequences();
  maincamera = setup.camera;
}

// The refusals near the top return before anything is built and so have nothing to undo. A
// keypoint failure is found later, with sequences already filed, and that path goes through
// ReleaseResource before answering false.
bool quillmeremanager::LoadConfig(const std::string& configPath) {
  runtime::RuntimeScope scope(runtime_);
  const PhotoTemplateRead read = ReadPhotoTemplateConfig(runtime_, configPath);
  if (!read.config) return true;
  const PhotoTemplateConfig& config = *read.config;
  // An absent configuration and one that does not load are separate cases: the first has answered
  // true above, the second is logged with the reader's fault and stops the load.
  if (!read.loads) {
    core::ERROR("quillmeremanager: the photo template does not load: " + read.fault);
    return false;
  }
  // Asked before the resource path, the camera video or any list is touched, so a refusal here
  // leaves the state as it was.
  if (!wemba::SelectSequenceVariant()) {
    core::ERROR("quillmeremanager: the photo template has no mask or line sequences on " +
                wemba::PlatformName() + " (Windows, Android and iOS have them)");
    return false;
  }
  runtime_.Get<corelib::IFileSystem>().SetResourcePath(config.folder);
  LoadBaseVideo(config);
  bool loads = true;
  // A false result does not end the load here. The remaining parts are still built, and the check
  // at the end takes everything down in one go.
  if (config.hasKeyPointFiles) loads = LoadKeyPointFiles(config);
  if (config.mainCameraEffects) {
    // The queue holds the main camera before the sequence asks it for the main camera's effects.
    if (!config.hasKeyPointFiles) render::filterqueue(runtime_).Initialize(maincamera, 0, config.canvas);
    m_sequence = std::make_unique<MainCameraSequence>(runtime_, config.mainCameraEffects->Materials,
                                                      config.mainCameraEffects->Tracks);
  }
  LoadLines(config);
  if (loads) return true;
  ReleaseResource();
  core::ERROR("quillmeremanager: the photo template does not load: a keypoint file could not be read");
  return false;
}

// The camera video is hidden only when the configuration has a base video, and ReleaseResource is
// what shows it again. Both kinds of slice are kept as BaseSequence pointers, so Update and
// ReleaseResource need not tell them apart.
void quillmeremanager::LoadBaseVideo(const PhotoTemplateConfig& config) {
  if (!config.baseVideo) return;
  runtime_.Get<detection_sources::videodecet>().Source().SetShow(false);
  for (const PhotoSlice& slice : config.baseVideo->slices) {
    std::unique_ptr<BaseSequence> made;
    if (slice.IsBase())
      made =
          std::make_unique<BaseSequence>(runtime_, config.baseVideo->split, slice.location, slice.blendMode);
    else
      made = std::make_unique<BaseSequenceBlend>(runtime_, config.baseVideo->split, slice.location,
                                                 slice.blendMode, maincamera);
    made->After();
    basevideosequences.push_back(std::move(made));
  }
}

// A sequence that could not be made, a refused path and a false from the parser each turn the
// result false without stopping the loop, so a single load attempt logs every refused path.
bool quillmeremanager::LoadKeyPointFiles(const PhotoTemplateConfig& config) {
  const int count = static_cast<int>(config.keyPointFiles.size());
  // The queue is set up before the first mask sequence is made, with the count of all entries.
  // Three entries of which one has a refused path still give a count of 3.
  render::filterqueue(runtime_).Initialize(maincamera, count, config.canvas);
  keypoints::KeypointFileParser& parser = runtime_.Get<keypoints::KeypointFileParser>();
  parser.Initialize();
  runtime_.Get<CustomTexture>().Initialize();
  bool loads = true;
  std::vector<keypoints::KeypointFileParser::Entry> parses;
  for (const PictureRectangle& entry : config.keyPointFiles) {
    // Only version 2 picks "SimpleV2"; every other version gets "Simple". An entry without effects
    // passes default values for materials and tracks.
    MaskSequenceParameters parameters{.customID = entry.customID,
                                      .channel = entry.channel,
                                      .materialName = config.version == 2 ? "SimpleV2" : "Simple",
                                      .materials = entry.effects ? entry.effects->Materials : value::Value(),
                                      .tracks = entry.effects ? entry.effects->Tracks : value::Value(),
                                      .mainCamera = maincamera,
                                      .videoWidth = config.canvas.x,
                                      .videoHeight = config.canvas.y,
                                      .renderOrder = entry.number,
                                      .fixedResolution = config.fixedResolution};
    std::shared_ptr<MaskSequenceBase> sequence = MakeMaskSequence(runtime_, std::move(parameters));
    if (!sequence) {
      loads = false;
      continue;
    }
    sequence->After();
    // Filed before its path is looked at, so that ReleaseResource also clears a sequence whose
    // keypoint file turns out to be unusable.
    photosequences.push_back(sequence);
    // A path the file service refused (it leaves the package) counts as a missing file.
    if (entry.path.fullPath) {
      parses.emplace_back(*entry.path.fullPath, sequence);
    } else {
      core::ERROR(entry.path.joined + " do not exist!");
      loads = false;
    }
  }
  // The parser runs even after an earlier failure, and its answer can only lower the result.
  // Assigning it directly would let a good parse hide a sequence that was not made.
  if (!parser.ParseKeypointFile(std::move(parses))) loads = false;
  return loads;
}

// Null means that an effect is missing or that no sequence was made. LoadLines skips such a line
// and the load does not fail for it.
std::shared_ptr<LyricSequenceBase> quillmeremanager::ParseLyric(const defined::LineConfig& config,
                                                                float width, float height,
                                                                const std::string& name) {
  if (!config.InEffect || !config.OutEffect) return nullptr;
  std::shared_ptr<LyricSequenceBase> line = MakeLyricSequence(runtime_, config, width, height, name);
  if (line) line->After();
  return line;
}

void quillmeremanager::LoadLines(const PhotoTemplateConfig& config) {
  const auto make = [&](const std::vector<defined::LineConfig>& configs, const std::string& name,
                        std::vector<std::shared_ptr<LyricSequenceBase>>& set, bool lyric) {
    for (std::size_t i = 0; i < configs.size(); ++i) {
      std::shared_ptr<LyricSequenceBase> line =
          ParseLyric(configs[i], config.canvas.x, config.canvas.y, name + " " + std::to_string(i + 1));
      if (!line) continue;
      set.push_back(line);
      // Quotation lines stay out of lyricsequence, which is why ShowLyric and ClearLyric do not
      // reach them.
      if (lyric) lyricsequence.push_back(line);
    }
  };
  make(config.lyric1, "Lyric line", lyric1, true);
  make(config.lyric2, "Lyric2 line", lyric2, true);
  make(config.lyric3, "Lyric3 line", lyric3, true);
  make(config.quotation, "Quotation line", quotation, false);
}

// Only the mask sequences and the lines receive the time value. Walking lyricsequence covers all
// three lyric sets and updates each line once.
void quillmeremanager::Update(double def) {
  runtime::RuntimeScope scope(runtime_);
  for (const std::shared_ptr<MaskSequenceBase>& sequence : photosequences) sequence->Update(def);
  if (m_sequence) m_sequence->Update();
  for (const std::shared_ptr<LyricSequenceBase>& line : lyricsequence) line->Update(def);
  for (const std::shared_ptr<LyricSequenceBase>& line : quotation) line->Update(def);
  for (const std::unique_ptr<BaseSequence>& slice : basevideosequences) slice->Update();
}

// Sequences are cleared while the lists still hold them, and only then dropped. The main-camera
// sequence gets no Clear of its own and ends with the reset in DropSequences. With nothing loaded
// the loops find empty lists and the answer is still true.
bool quillmeremanager::ReleaseResource() {
  runtime::RuntimeScope scope(runtime_);
  runtime_.Get<detection_sources::videodecet>().Source().SetShow(true);
  runtime_.Get<CustomTexture>().Clear();
  render::FilterQueue& filters = render::filterqueue(runtime_);
  filters.Clear();
  filters.ClearMaincameraAttach();
  runtime_.Get<keypoints::KeypointFileParser>().Clear();
  for (const std::unique_ptr<BaseSequence>& slice : basevideosequences) slice->Clear();
  for (const std::shared_ptr<LyricSequenceBase>& line : lyricsequence) line->Clear();
  for (const std::shared_ptr<MaskSequenceBase>& sequence : photosequences) sequence->Clear();
  for (const std::shared_ptr<LyricSequenceBase>& line : quotation) line->Clear();
  DropSequences();
  // The collector is optional, hence Find and the null test. It runs last, once the lists have let
  // go of their references.
  if (auto* garbage = runtime_.Find<feature::ScriptGarbage>()) garbage->Collect();
  return true;
}

void quillmeremanager::SetMaskVideoTexture(const value::Value& textureId, const value::Value& size) {
  runtime::RuntimeScope scope(runtime_);
  for (const std::shared_ptr<MaskSequenceBase>& sequence : photosequences)
    sequence->SetMaskTexture(textureId, size);
}

void quillmeremanager::SetLine(LyricSequenceBase& line, const feature::TemplateTextElement& element) {
  line.SetLyric(element.textureId, element.colour, element.duration, element.size, element.position,
                element.isNew);
}

// The count does two jobs: it picks the set and limits the loop. Two texture ids pick lyric2; if
// that set holds one line, only element 1 is used and goes to index 0.
void quillmeremanager::SetLyric(const feature::TemplateTextLists& lists) {
  runtime::RuntimeScope scope(runtime_);
  const std::int64_t count = lists.Count();
  const std::optional<int> set = LyricSetFor(count);
  if (!set) return;
  const std::vector<std::shared_ptr<LyricSequenceBase>>& lines = *set == 1   ? lyric1
                                                                 : *set == 2 ? lyric2
                                                                             : lyric3;
  for (std::int64_t i = 1; i <= count && i <= static_cast<std::int64_t>(lines.size()); ++i)
    SetLine(*lines[static_cast<std::size_t>(i - 1)], lists.Element(i));
}

// No set is chosen here, so any count is accepted and the smaller side decides: five elements for
// three lines set three lines.
void quillmeremanager::SetQuotation(const feature::TemplateTextLists& lists) {
  runtime::RuntimeScope scope(runtime_);
  const std::int64_t count = lists.Count();
  for (std::int64_t i = 1; i <= count && i <= static_cast<std::int64_t>(quotation.size()); ++i)
    SetLine(*quotation[static_cast<std::size_t>(i - 1)], lists.Element(i));
}

// Acts on the lines of all three sets, not only on the set that SetLyric filled last.
void quillmeremanager::ShowLyric(bool show) {
  runtime::RuntimeScope scope(runtime_);
  for (const std::shared_ptr<LyricSequenceBase>& line : lyricsequence) line->ShowLyric(show);
}

void quillmeremanager::ClearLyric() {
  runtime::RuntimeScope scope(runtime_);
  for (const std::shared_ptr<LyricSequenceBase>& line : lyricsequence) line->ClearLyric();
}

void quillmeremanager::ShowQuotation(bool show) {
  runtime::RuntimeScope scope(runtime_);
  for (const std::shared_ptr<LyricSequenceBase>& line : quotation) line->ShowLyric(show);
}

void quillmeremanager::ClearQuotation() {
  runtime::RuntimeScope scope(runtime_);
  for (const std::shared_ptr<LyricSequenceBase>& line : quotation) line->ClearLyric();
}

}  // namespace glimmora::templates::quillmere
