#pragma once
#include "core/value_names.h"
// Path and directory helpers over the file-system listing: separators, attributes, existence, the
// parent folder and recursive folder creation. Paths use forward slashes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glimmora::core::lfs {

// On Windows every backslash becomes a forward slash; elsewhere the path is unchanged.
std::string normalize(std::string_view path);
// The attribute `name` of the path ("mode" gives "file", "directory" or "other"; "size" the byte
// count as text), absent when the path does not exist. On Windows a trailing "/" is queried as "/.".
std::optional<std::string> attributes(std::string_view path, std::string_view name = "mode");
bool exists(std::string_view path);
// The path's mode ("file", "directory" or "other") and its identity on the file system (device and
// file number, the same for every path that leads to it), links followed; absent when the path does
// not exist.
struct Status {
  std::string mode;
  std::uint64_t device = 0, file = 0;
};
std::optional<Status> status(std::string_view path);
// The names of the folder's entries in the order the listing gives them, "." and ".." included;
// absent when the path names no folder that can be read.
std::optional<std::vector<std::string>> dir(std::string_view path);
// The path without its last component and the slashes after it; the slash that ends the parent
// stays. A single name without a slash comes back unchanged.
std::string dirname(std::string_view path);

struct MakeResult {
  bool ok = false;
  std::string message;  // why it failed
};
// Creates the folder with every missing parent; true when it exists or was made. A relative path
// whose first component is missing has the current folder as its parent.
MakeResult rmkdir(std::string_view path);

}  // namespace glimmora::core::lfs
