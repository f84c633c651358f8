#pragma once
// The video template's section of a package's config.json, read key by key with its defaults and
// checked (docs/formats.md "Video template configuration"): the top-level `version` and `cout_out`
// (spelt so) with `IsChangeRange`, `SplitConfig`, `Canvas`, `KeyPointFiles` and `BaseVideo`.
//
// Every fault is an error line; the whole section is read and then the load fails. Each entry and the
// BaseVideo section say whether their own checks held, so that the manager fails the load where the
// fault stands. The version lines ("New version halvine! ...") are the manager's. A `Location`
// coordinate that is refused reads 1. The configuration folder is the path up to its last "/" when the
// path ends in a file name with an extension (else the path itself); an entry's path is joined to it
// and resolved through the file service's PathAssembly, and a path that leaves the package folder is
// refused there: it has no full path and counts as a missing file.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime_fwd.h"
#include "templates/keypoints/squareinfo.h"

namespace glimmora::templates::wemba {

enum class SequenceKind { Mask, Morph, LivePortrait };

struct MorphConfig {
  std::optional<double> DefaultMorphTime, DefaultShowTime;
};

struct LivePortraitConfig {
  std::optional<double> StartTime, LastTime;
  std::string AnimationPath;                     // as written
  std::optional<std::string> animationFullPath;  // resolved in the package folder
};

// A package path joined to the configuration folder.
struct PackageFile {
  std::string written;                  // as the entry gives it
  std::string joined;                   // folder + written, for messages
  std::optional<std::string> fullPath;  // resolved; none when refused
};

struct KeyPointEntry {
  int position = 0;  // from 1: the render order
  PackageFile path;
  std::optional<std::string> channel;  // "R", "G" or "B" (another text is kept: it selects nothing)
  bool isText = false;
  std::string materialName;  // "Simple" ("SimpleV2" under version 2) unless given
  std::string alphaMode = "Blend";
  std::optional<std::int64_t> customID;
  keypoints::SplitInfo split;  // SplitConfig's grid and the entry's Location
  SequenceKind kind = SequenceKind::Mask;
  std::optional<MorphConfig> morph;
  std::optional<LivePortraitConfig> livePortrait;
  bool holds = true;  // false: a check of this entry failed (logged)
};

struct BaseSlice {
  std::int64_t row = 0, col = 0;  // [0, 0]: the base slice
  std::optional<std::string> blendMode;
};

struct BaseVideoConfig {
  std::int64_t rows = 1, cols = 1;
  std::vector<BaseSlice> slices;  // those with a Location
  bool holds = true;              // false: a check of the section failed (logged)
};

struct VideoTemplateConfig {
  std::int64_t version = 1;
  std::string folder;  // with its trailing "/"
  bool isChangeRange = false;
  std::int64_t rows = 1, cols = 1;                          // SplitConfig
  std::optional<double> canvasWidth = 0, canvasHeight = 0;  // Canvas (a key absent from it reads nothing)
  std::optional<std::vector<KeyPointEntry>> keyPointFiles;
  std::optional<BaseVideoConfig> baseVideo;
};

struct VideoTemplateRead {
  bool loads = true;                          // false: a fault was found (logged)
  std::string fault;                          // the first fault's line
  std::optional<VideoTemplateConfig> config;  // none: no cout_out, nothing to do
};

// The folder of a configuration path, with its trailing "/".
std::string ConfigFolder(const std::string& configPath);

VideoTemplateRead ReadVideoTemplateConfig(runtime::Runtime& runtime, const std::string& configPath);

}  // namespace glimmora::templates::wemba
