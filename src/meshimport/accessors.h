#pragma once
// Reading glTF accessors as floats or whole numbers, whatever their component type and stride;
// every read is bounds-checked against its buffer, and a bad accessor throws ImportError.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace tinygltf {
class Model;
}

namespace glimmora::meshimport {

struct ImportError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `components` floats an element (normalised integers become 0..1 or -1..1).
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessor, int components);
// One whole number an element component (indices, joint numbers).
std::vector<std::uint32_t> ReadIntegers(const tinygltf::Model& model, int accessor, int components);
// The element count of an accessor.
std::size_t ElementCount(const tinygltf::Model& model, int accessor);

}  // namespace glimmora::meshimport
