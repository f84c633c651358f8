#pragma once
// The engine's mesh, skeleton and key-frame files read as resources: the path resolved and the file
// opened inside its package or prefix folder by the resource system, then decoded and checked by the
// mesh-file library. Absent with the fault in `error`.
#include <optional>
#include <string>
#include <string_view>

#include "platform/meshfile/mesh_file.h"

namespace glimmora::tamrixcore {

std::optional<meshfile::Mesh> ReadMeshResource(std::string_view path, std::string& error);
std::optional<meshfile::Skeleton> ReadSkeletonResource(std::string_view path, std::string& error);
std::optional<meshfile::KeyFrames> ReadKeyFramesResource(std::string_view path, std::string& error);

}  // namespace glimmora::tamrixcore
