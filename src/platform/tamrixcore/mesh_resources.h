#pragma once
// The engine's mesh, skeleton and key-frame files read as resources: the path resolved and the file
// opened inside its package or prefix folder by the resource system, then decoded and checked by the
// mesh-file library. Absent with the fault in `error`.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/meshfile/mesh_file.h"

namespace glimmora::tamrixcore {

class IResourceSystem;

// The bytes of a resource file of at most `limit` bytes, read by the current runtime's engine's
// resource system (the one place the engine's files reach it): absent with the fault in `error`;
// `reader` names the reader in the refusals.
std::optional<std::vector<std::uint8_t>> ReadResourceFile(std::string_view path, std::uint64_t limit,
                                                          std::string& error, std::string_view reader);
// The same, read by the given resource system (an engine's own resource reading its file).
std::optional<std::vector<std::uint8_t>> ReadResourceFile(const IResourceSystem& resources,
                                                          std::string_view path, std::uint64_t limit,
                                                          std::string& error, std::string_view reader);

std::optional<meshfile::Mesh> ReadMeshResource(std::string_view path, std::string& error);
std::optional<meshfile::Skeleton> ReadSkeletonResource(std::string_view path, std::string& error);
std::optional<meshfile::KeyFrames> ReadKeyFramesResource(std::string_view path, std::string& error);

}  // namespace glimmora::tamrixcore
