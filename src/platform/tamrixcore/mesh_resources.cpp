/*
 * Loads a mesh, skeleton or key-frame resource in two steps: the file's bytes are read whole, then
 * handed to the matching decoder. The typed readers share one template and differ in the decoder
 * and in the reader name they pass for refusals. A failed read returns before the decoder runs.
 */
#include "platform/tamrixcore/mesh_resources.h"

#include "platform/tamrixcore/engine.h"
#include "runtime/runtime.h"

namespace glimmora::tamrixcore {

std::optional<std::vector<std::uint8_t>> ReadResourceFile(std::string_view path, std::uint64_t limit,
                                                          std::string& error, std::string_view reader) {
  // The engine is looked up on each call, so the file comes from whichever runtime is current at
  // that moment.
  return ReadResourceFile(runtime::Current().Get<Engine>().GetResourceSystem(), path, limit, error, reader);
}

std::optional<std::vector<std::uint8_t>> ReadResourceFile(const IResourceSystem& resources,
                                                          std::string_view path, std::uint64_t limit,
                                                          std::string& error, std::string_view reader) {
  return resources.ReadResource(path, limit, error, reader);
}

namespace {

template <class T, class Decode>
std::optional<T> ReadAndDecode(std::string_view path, std::string& error, Decode decode,
                               std::string_view reader) {
  const auto bytes = ReadResourceFile(path, meshfile::kMaxFileBytes, error, reader);
  if (!bytes) return std::nullopt;
  // The span borrows bytes, which is freed on return, so a decoder must copy whatever its result
  // keeps.
  return decode(std::span<const std::uint8_t>(*bytes), error);
}

}  // namespace

std::optional<meshfile::Mesh> ReadMeshResource(std::string_view path, std::string& error) {
  return ReadAndDecode<meshfile::Mesh>(path, error, meshfile::DecodeMesh, "mesh");
}
std::optional<meshfile::Skeleton> ReadSkeletonResource(std::string_view path, std::string& error) {
  return ReadAndDecode<meshfile::Skeleton>(path, error, meshfile::DecodeSkeleton, "skeleton");
}
std::optional<meshfile::KeyFrames> ReadKeyFramesResource(std::string_view path, std::string& error) {
  return ReadAndDecode<meshfile::KeyFrames>(path, error, meshfile::DecodeKeyFrames, "key frames");
}

}  // namespace glimmora::tamrixcore
