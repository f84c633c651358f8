#pragma once
// quillmeremanager (module `quillmeremanager`): the photo-to-video template as the camera entry drives
// it, the feature module of the entry's slot "quillmeremanager" (registered by the library's Install).
// The entry initialises it with the main camera at start-up (after the video template and the pupil
// stickers), runs its LoadConfig as the fourth link of the package load chain (after the filter
// loader, before the video template), its Update each frame while a package is loaded (right after the
// video template) and its ReleaseResource at every unload (right before the video template's); the
// host calls SetMaskVideoTexture, SetLyric, SetQuotation, ShowLyric, ClearLyric, ShowQuotation and
// ClearQuotation reach it as PhotoTemplateOperations. It draws nothing itself.
//
// LoadConfig (config.json, read by ReadPhotoTemplateConfig): without a `QuillMere` section, true and
// nothing built. Otherwise the resource path becomes the configuration's folder + "/"; BaseVideo hides
// the camera video and makes a BaseSequence for the slice at (0, 0), a BaseSequenceBlend for every other
// (each filed with After); KeyPointFiles (n entries) initialises the filter queue (main camera, n
// cameras, the canvas), the keypoint parser and the picture cache, makes one mask sequence per entry
// (filed with After) and hands the (path, sequence) pairs to the parser, whose false (a missing file)
// fails the load while it goes on; MainCameraEffects makes the main-camera sequence; then the lyric
// sets 1 to 3 and the quotation lines (ParseLyric, each filed with After). A failed load runs
// ReleaseResource and answers false.
//
// Mends and decisions where the template is open or at fault:
//   - with MainCameraEffects the filter queue holds the main camera before the main-camera sequence is
//     made, also without KeyPointFiles (an Initialize with 0 cameras): the same package shows its
//     main-camera effects whatever was loaded before it;
//   - a section whose keys the reader refuses (no Canvas, a BaseVideo without Split or Slices, ...)
//     fails the load with the reader's lines;
//   - on a platform without mask or line sequences (macOS and others) a QuillMere section fails its
//     load with an error line naming the platform, and nothing is built.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "feature/feature_module.h"
#include "feature/operations.h"
#include "render/nodes/camera_node.h"
#include "runtime/runtime_fwd.h"
#include "templates/quillmere/base_sequence.h"
#include "templates/quillmere/lyric_sequence.h"
#include "templates/quillmere/maincamera_sequence.h"
#include "templates/quillmere/mask_sequence.h"
#include "templates/quillmere/photo_template_config.h"

namespace glimmora::templates::quillmere {

// The lyric set the number of texture ids picks: 1, 2 or 3; nothing for another count.
std::optional<int> LyricSetFor(std::int64_t textureCount);

class quillmeremanager : public feature::FeatureModule, public feature::PhotoTemplateOperations {
 public:
  explicit quillmeremanager(runtime::Runtime& runtime);

  // Empties every list and keeps the main camera; no main-camera sequence.
  void Initialize(const feature::FeatureSetup& setup) override;
  bool LoadConfig(const std::string& configPath) override;
  // Mask sequences, the main-camera sequence, lyric lines, quotation lines, base slices.
  void Update(double def) override;
  bool ReleaseResource() override;

  void SetMaskVideoTexture(const value::Value& textureId, const value::Value& size) override;
  // Line i of the set the count picks gets the lists' i-th values; lines beyond the set are skipped.
  void SetLyric(const feature::TemplateTextLists& lists) override;
  // Quotation line i gets the i-th values; lines beyond the list are skipped.
  void SetQuotation(const feature::TemplateTextLists& lists) override;
  void ShowLyric(bool show) override;
  void ClearLyric() override;
  void ShowQuotation(bool show) override;
  void ClearQuotation() override;

  // A line sequence filed with After, when the configuration has both effects; else none.
  std::shared_ptr<LyricSequenceBase> ParseLyric(const defined::LineConfig& config, float width, float height,
                                                const std::string& name = "lyric line");

  std::shared_ptr<render::CameraNode> maincamera;
  std::vector<std::unique_ptr<BaseSequence>> basevideosequences;
  std::vector<std::shared_ptr<MaskSequenceBase>> photosequences;
  std::unique_ptr<MainCameraSequence> m_sequence;
  std::vector<std::shared_ptr<LyricSequenceBase>> lyric1, lyric2, lyric3, lyricsequence, quotation;

 private:
  // Every sequence list emptied and the current sequence let go (nothing is cleared first).
  void DropSequences();
  void LoadBaseVideo(const PhotoTemplateConfig& config);
  // False when a keypoint file is missing.
  bool LoadKeyPointFiles(const PhotoTemplateConfig& config);
  void LoadLines(const PhotoTemplateConfig& config);
  static void SetLine(LyricSequenceBase& line, const feature::TemplateTextElement& element);

  runtime::Runtime& runtime_;
};

}  // namespace glimmora::templates::quillmere
