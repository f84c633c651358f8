#pragma once
// Converts a glTF 2.0 asset (.gltf with its buffers, or .glb) into the engine's files, through
// Debian's tinygltf, and writes a model folder config.json (version 2) that names them:
// - every mesh: <mesh>.mesh (its primitives as sub-meshes of one vertex list; positions, normals,
//   colours, two texture coordinates; skin weights when a node skins it), and one
//   <mesh>_<target>.mesh a morph target (the mesh with the target's offsets added);
// - every skin: <skin>.skeleton (joints parents first, local bind pose, inverse bind matrices);
// - every animation: <animation>.animation, each joint's translation, rotation and scale sampled
//   at 30 frames a second.
// A broken or unsupported asset is refused with a message naming the fault; nothing is written then.
#include <string>
#include <vector>

namespace glimmora::meshimport {

inline constexpr float kSampleRate = 30.0f;

struct ImportReport {
  std::vector<std::string> written;  // file names inside the output folder, in writing order
};

bool ImportGltf(const std::string& file, const std::string& outdir, ImportReport& report, std::string& error);

}  // namespace glimmora::meshimport
