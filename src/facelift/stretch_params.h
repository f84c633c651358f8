#pragma once
// The stretches of the face reshape: the entries of the stretch parameter file
// ("docs:facelift/params_stretch.json", a list of entries with "Name", "Handles", "DeformIds",
// "PosDelta", "NegDelta"; see docs/formats.md) and the handle offsets a set of stretch coefficients
// gives.
//
// ReadStretchEntry refuses, with a logged error, an entry without a name, with a handle id outside
// 0..464 (or not a whole number), or with fewer than two offsets per handle in either list: such an
// entry contributes nothing.
//
// ComputeStretch sums, over every stretch with an entry, |c| times its PosDelta (c >= 0) or NegDelta
// (c < 0) pairs on its handles, and answers each handle and deform id once (ascending) with the
// summed offset of each handle turned onto the template's face axes:
//   (15.649832 dx - 0.260100 dy, 0.472007 dx + 27.148807 dy).
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "value/value.h"

namespace glimmora::facelift {

inline constexpr std::int64_t kStretchHandles = 465;

struct StretchEntry {
  std::string Name;
  std::vector<std::int64_t> Handles;
  std::vector<std::int64_t> DeformIds;
  std::vector<double> PosDelta;
  std::vector<double> NegDelta;
};

std::optional<StretchEntry> ReadStretchEntry(const value::Value& entry);

struct StretchParams {
  std::vector<std::int64_t> handleIds;
  std::vector<std::int64_t> deformIds;
  std::vector<double> handleDeltas;
};

StretchParams ComputeStretch(const std::map<std::string, double>& stretchCoefs,
                             const std::map<std::string, StretchEntry>& config);

}  // namespace glimmora::facelift
