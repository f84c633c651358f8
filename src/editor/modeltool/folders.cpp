/*
 * Wraps std::filesystem in its error_code forms, so a failing disk operation ends in an empty or
 * shorter list, false or a log line instead of a filesystem exception. Listings are sorted because
 * directory iteration has no fixed order.
 */
#include "editor/modeltool/folders.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/logging.h"

namespace glimmora::editor::modeltool {

namespace fs = std::filesystem;

std::vector<std::string> ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Names come without their folders, so a/x.tga and b/x.tga give "x.tga" twice.
std::vector<std::string> FileNamesBelow(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void MakeFolder(const std::string& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
}

void CopyInto(const std::string& source, const std::string& folder) {
  // Only the last part of the source is kept: "in/skin.tga" into "out/data" becomes
  // "out/data/skin.tga".
  const std::string target = (fs::path(folder) / fs::path(source).filename()).string();
  core::LOG("copy " + source + " to " + target);
  std::error_code ec;
  fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
  if (ec) core::LOG("copy " + source + " failed as " + ec.message());
}

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

}  // namespace glimmora::editor::modeltool
