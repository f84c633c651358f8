#include "detection/pointfile/point_file.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/corelib/beneath_open.h"

namespace glimmora::detection::pointfile {
namespace {
// The largest point file read, in bytes.
constexpr std::uint64_t kMaxPointFileBytes = std::uint64_t{64} << 20;
}  // namespace

// The file is read whole as a regular file (a FIFO or a device is refused without waiting), then
// handed on line by line.
bool ReadLines(const std::string& fullpath, const LineHandler& onLine) {
  std::string error;
  const std::optional<std::vector<std::uint8_t>> bytes =
      corelib::ReadConfined({{}, fullpath}, kMaxPointFileBytes, error);
  if (!bytes) return false;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  std::size_t number = 0, start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    onLine(++number, text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

std::string LineError(const std::string& fullpath, std::size_t lineNumber, std::string_view reason) {
  return "point file " + fullpath + " line " + std::to_string(lineNumber) + ": " + std::string(reason);
}

}  // namespace glimmora::detection::pointfile
