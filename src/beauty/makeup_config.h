#pragma once
// What the makeup loader reads and rewrites in a makeup config before the head targets parse it:
// the package folder of its path, the trigger codes it asks detection for, the blend tags and the
// blush names of its overlays. The config is edited in place.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "value/table.h"

namespace glimmora::beauty {

// The folder of a config path that ends in a file name with an extension of letters and digits:
// everything before the last ':' or '/' (a ':' stays with its prefix, as in "docs:"). Absent for a
// path without such an ending.
std::optional<std::string> MakeupPackageFolder(std::string_view path);

struct MakeupTriggers {
  std::set<std::int64_t> codes;
  bool segmentation = false;  // some triggerType asked for portrait segmentation
};
// Every non-zero `triggerType` of the config, at any depth, with the segmentation bit cleared in the
// config itself; for a version "3.0" config also the code of every condition's `triggers` text of
// `transitions` (a head action's appear text its code, its disappear text the code + 1).
MakeupTriggers CollectMakeupTriggers(const value::TablePtr& config);

// "EYE_SHADOW" tags of the `faceMorph` overlays become "MAKEUP_EYE_SHADOW".
void MapMakeupTags(const value::TablePtr& config);
// The blush suffix: appended to the `name` of every `faceMorph` overlay and to the `targetPart` of
// every target of the transition "Transition1", so that its transitions still find its overlays.
void AddBlushSuffix(const value::TablePtr& config);

}  // namespace glimmora::beauty
