#pragma once
// The photo-to-video template's section of a package's config.json, read key by key with its
// defaults (docs/formats.md "Photo-to-video template configuration"): the top-level `version` and
// `QuillMere` with `Canvas`, `FixedResolution`, `BaseVideo`, `KeyPointFiles`, `MainCameraEffects`,
// `Lyric`, `Lyric2`, `Lyric3` and `Quotation`.
//
// Decided where the template leaves it open: a section without `Canvas` (or a Canvas without a
// numeric Width and Height), a BaseVideo without `Split` or `Slices`, a slice without `Location`, an
// entry without `Path` and a MainCameraEffects missing `Materials` or `Tracks` are each an error line
// naming the key, and the load fails (the whole section is read first, every fault said). A slice
// mode that is neither "Blend", "Add" nor a blend-mode row is an error line too and draws as "Blend".
// Entry paths are joined to the configuration folder and resolved through the file service; a path
// that leaves the package folder is refused there: it has no full path and counts as a missing file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "maths/maths.h"
#include "runtime/runtime_fwd.h"
#include "templates/quillmere/defined.h"
#include "templates/wemba/video_template_config.h"
#include "value/value.h"

namespace glimmora::templates::quillmere {

using wemba::PackageFile;

// A keyframed post-effect chain (Materials and Tracks, read by the tracks when they are built).
struct EffectChain {
  value::Value Materials, Tracks;
};

struct PhotoSlice {
  maths::vector2 location{0.0f};  // handed unchanged to the shader as TEXTURE_LOCATION; (0, 0) the base
  std::string blendMode = "Blend";
  bool IsBase() const { return location == maths::vector2(0.0f); }
  // A blend-mode slice ("Overlay", "Screen", "SoftLight"), laid over the composed picture by its effect.
  bool BlendsByEffect() const;
  // The material's two blanks: the opaque queue and no blending for the base and the blend-mode
  // slices, the opaque queue plus 10 with the mode's alpha row ("Blend" for an unknown mode) otherwise.
  std::string Queue() const;
  std::string_view Alpha() const;
};

struct PhotoBaseVideo {
  maths::vector2 split{1.0f};  // (rows, columns), handed as TEXTURE_SPLIT_INFO
  std::vector<PhotoSlice> slices;
};

struct PictureRectangle {
  int number = 0;  // from 1: its draw order and its crop cameras
  PackageFile path;
  std::optional<std::string> channel;    // "R", "G" or "B"
  std::optional<std::int64_t> customID;  // none: the number in the keypoint file's name
  std::optional<EffectChain> effects;    // only with both Materials and Tracks
  std::string materialName;              // "SimpleV2" under version 2, else "Simple"
  std::int64_t BlurSequence() const { return defined::BlurSequence(number); }
  std::int64_t ClipSequence() const { return defined::BlurSequence(number) + 1; }
};

struct PhotoTemplateConfig {
  std::int64_t version = 1;
  std::string folder;  // with its trailing "/"
  maths::vector2 canvas{0.0f};
  bool fixedResolution = false;
  std::optional<PhotoBaseVideo> baseVideo;  // none: no slices, the camera video stays shown
  std::vector<PictureRectangle> keyPointFiles;
  bool hasKeyPointFiles = false;
  std::optional<EffectChain> mainCameraEffects;
  // The line sets, each holding the lines its configurations make (built-in ones for an absent key).
  std::vector<defined::LineConfig> lyric1, lyric2, lyric3, quotation;
};

struct PhotoTemplateRead {
  bool loads = true;                          // false: a fault was found (logged)
  std::string fault;                          // the first fault's line
  std::optional<PhotoTemplateConfig> config;  // none: no QuillMere section, nothing to do
};

PhotoTemplateRead ReadPhotoTemplateConfig(runtime::Runtime& runtime, const std::string& configPath);

// One line configuration: none when it lacks InEffect or OutEffect (it makes no line). An absent
// OutlineOffset is (0.5, -0.5, 0, 0) when an OutlineColor is given.
std::optional<defined::LineConfig> ReadLineConfig(const value::Value& stored);

}  // namespace glimmora::templates::quillmere
