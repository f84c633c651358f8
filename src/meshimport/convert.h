#pragma once
// The steps of the glTF conversion: a model's meshes, skins and animations as the engine's values.
// Each throws ImportError for what it cannot convert.
#include <string>
#include <utility>
#include <vector>

#include "platform/meshfile/mesh_data.h"

namespace tinygltf {
class Model;
}

namespace glimmora::meshimport {

// One unique, file-safe name a node (its own name when it has one).
std::vector<std::string> NodeNames(const tinygltf::Model& model);
// A name made safe for a file name; `fallback` when nothing is left.
std::string FileSafe(const std::string& name, const std::string& fallback);

struct ConvertedMesh {
  meshfile::Mesh mesh;
  std::vector<std::pair<std::string, meshfile::Mesh>> targets;  // morph targets by name
};
// The mesh with its primitives merged; skinned by the skin of that number (-1: none).
ConvertedMesh ConvertMesh(const tinygltf::Model& model, int mesh, int skin,
                          const std::vector<std::string>& names);
meshfile::Skeleton ConvertSkin(const tinygltf::Model& model, int skin, const std::vector<std::string>& names);
meshfile::KeyFrames ConvertAnimation(const tinygltf::Model& model, int animation,
                                     const std::vector<std::string>& names, float sampleRate);

}  // namespace glimmora::meshimport
