#include "render_host/host_files.h"

#include "platform/corelib/beneath_open.h"

namespace glimmora::host {

std::optional<std::string> ReadHostTextFile(const std::string& path, std::string& error) {
  std::string why;
  std::optional<corelib::UniqueFd> probe = corelib::OpenPlain(path, corelib::OpenFor::Query, why);
  if (!probe) {
    error = "cannot be opened: " + why;
    return std::nullopt;
  }
  if (!corelib::IsRegularFile(*probe)) {
    error = corelib::IsFolder(*probe) ? "it is a folder" : "it is not a regular file";
    return std::nullopt;
  }
  std::optional<corelib::UniqueFd> file = corelib::OpenPlain(path, corelib::OpenFor::Reading, why);
  std::optional<std::string> text =
      file ? corelib::ReadRegularFileText(*file, kMostHostFileBytes, why) : std::nullopt;
  if (!text) error = "cannot be read: " + why;
  return text;
}

}  // namespace glimmora::host
