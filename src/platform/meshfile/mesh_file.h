#pragma once
// The engine's mesh (.mesh), skeleton (.skeleton) and key-frame (.animation) files: FlatBuffers
// buffers of schema/meshfile.fbs, each marked by its file identifier. Encoding never fails; decoding
// passes the FlatBuffers verifier and then checks that the parts agree (stream sizes, index and joint
// ranges, frame counts) before anything is handed out. A refused buffer answers nothing and the
// fault in `error`.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/meshfile/mesh_data.h"

namespace glimmora::meshfile {

inline constexpr const char* kMeshIdentifier = "GMSH";
inline constexpr const char* kSkeletonIdentifier = "GSKL";
inline constexpr const char* kKeyFramesIdentifier = "GKEY";
// Files above this size are refused before they are read.
inline constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;

std::vector<std::uint8_t> EncodeMesh(const Mesh& mesh);
std::vector<std::uint8_t> EncodeSkeleton(const Skeleton& skeleton);
std::vector<std::uint8_t> EncodeKeyFrames(const KeyFrames& keyFrames);

std::optional<Mesh> DecodeMesh(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<Skeleton> DecodeSkeleton(std::span<const std::uint8_t> bytes, std::string& error);
std::optional<KeyFrames> DecodeKeyFrames(std::span<const std::uint8_t> bytes, std::string& error);

// The bytes of a file of at most kMaxFileBytes; nothing, and the fault in `error`, otherwise.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::string& path, std::string& error);
bool WriteFileBytes(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

// Reading a file and decoding it in one step; the fault names the file.
std::optional<Mesh> ReadMeshFile(const std::string& path, std::string& error);
std::optional<Skeleton> ReadSkeletonFile(const std::string& path, std::string& error);
std::optional<KeyFrames> ReadKeyFramesFile(const std::string& path, std::string& error);

}  // namespace glimmora::meshfile
