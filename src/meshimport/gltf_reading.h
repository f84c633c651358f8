#pragma once
// Reading a .gltf or .glb file into tinygltf's model, with the bounds an import holds to: the asset
// and every file it names within kMostFileBytes, its JSON nested at most kMostNesting deep (checked
// before the parse), its buffers and images read only from inside the asset's folder (data: URIs
// as they are). Throws ImportError naming the fault.
#include <cstddef>
#include <string>

namespace tinygltf {
class Model;
}

namespace glimmora::meshimport {

inline constexpr std::size_t kMostNesting = 64;

tinygltf::Model ReadGltfModel(const std::string& file);

}  // namespace glimmora::meshimport
