/*
 * Moves whole files between disk and memory and joins reading to decoding. The typed readers pass
 * their decoder to ReadAndDecode, which reads the bytes under the size limit, decodes them and
 * puts the path into the fault.
 */
#include <filesystem>
#include <fstream>

#include "platform/meshfile/mesh_file.h"

namespace glimmora::meshfile {

std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string& error) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  // The size query fails for a missing path; the second test turns away directories and devices.
  if (ec || !std::filesystem::is_regular_file(path, ec)) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // Tested before the buffer is allocated; a file of exactly 64 MiB (67,108,864 bytes) still
  // passes.
  if (size > kMaxFileBytes) {
    error = path + " is too large (" + std::to_string(size) + " bytes, at most " +
            std::to_string(kMaxFileBytes) + ")";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  // A read that comes up short sets the fail state, so a file that shrank after the size query is
  // refused.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  return bytes;
}

bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  // Truncation empties an existing file on opening, before the first new byte is written.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out ||
      !out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

namespace {
template <class T, class Decode>
std::optional<T> ReadAndDecode(const std::string& path, std::string& error, Decode decode) {
  // Faults from reading already name the path, so only decoding faults get the prefix below. The
  // bytes are released on return, so decode must hand back a value that owns its data.
  auto bytes = ReadFileBytes(path, error);
  if (!bytes) return std::nullopt;
  auto value = decode(std::span<const std::uint8_t>(*bytes), error);
  if (!value) error = path + ": " + error;
  return value;
}
}  // namespace

std::optional<Mesh> ReadMeshFile(const std::string& path, std::string& error) {
  return ReadAndDecode<Mesh>(path, error, DecodeMesh);
}
std::optional<Skeleton> ReadSkeletonFile(const std::string& path, std::string& error) {
  return ReadAndDecode<Skeleton>(path, error, DecodeSkeleton);
}
std::optional<KeyFrames> ReadKeyFramesFile(const std::string& path, std::string& error) {
  return ReadAndDecode<KeyFrames>(path, error, DecodeKeyFrames);
}

}  // namespace glimmora::meshfile
