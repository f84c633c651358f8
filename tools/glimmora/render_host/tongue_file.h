#pragma once
// The tongue file of `glimmora render --tongue` (docs/formats.md, "Tongue file"): one number per frame
// in frame order, the value the host's tongue detector gives (0: the tongue in). Empty lines and lines
// starting with # are skipped.
#include <optional>
#include <string>
#include <vector>

namespace glimmora::host {

// The frames' values; nothing, with the reason (the file and line), for a file that cannot be read or
// a line that is not one finite number.
std::optional<std::vector<double>> ReadTongueFile(const std::string& path, std::string& error);

}  // namespace glimmora::host
