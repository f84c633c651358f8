#pragma once
// A small glTF 2.0 writer for the importer tests: the test box (testing/model_assets.h) as a mesh
// skinned to two joints ("root", "tip"), one morph target ("lift", the upper vertices raised) and an
// animation ("bend") that turns "tip" by 90 degrees about z over one second. Written as .gltf (the
// buffer embedded as a data URI) or as .glb.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace glimmora::testing {

struct GltfAsset {
  nlohmann::json json;
  std::vector<std::uint8_t> buffer;
};

GltfAsset SkinnedBoxAsset();
// The offset of the "lift" target for the upper vertices.
inline constexpr float kLift = 0.25f;

bool WriteGltf(const GltfAsset& asset, const std::string& path);
bool WriteGlb(const GltfAsset& asset, const std::string& path);

}  // namespace glimmora::testing
