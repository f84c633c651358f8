#pragma once
// The iris point file of `glimmora render --iris` (docs/formats.md, "Iris point file"): one line per
// frame in frame order, the width and height of the frame its pixels belong to, then per person 40
// points as x y seen (seen 1 or 0), the left eye's 20 then the right eye's. A line of only the size
// has no irises; empty lines and lines starting with # are skipped.
#include <optional>
#include <string>
#include <vector>

#include "glimmora/glimmora.h"

namespace glimmora::host {

// The frames' irises; nothing, with the reason (the file and line), for a file that cannot be read or
// a malformed line.
std::optional<std::vector<IrisKeypoints>> ReadIrisFile(const std::string& path, std::string& error);

}  // namespace glimmora::host
