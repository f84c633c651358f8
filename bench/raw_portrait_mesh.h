#pragma once
// What the live portrait's benchmarks share: their pictures decoded as the engine decodes them, the
// asset names of the test portrait, and the raw side's meshes (one buffer of attribute blocks, 16-bit
// indices; colour and normal default to white and +z where no block gives them).
#include <GLES3/gl3.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "platform/corelib/image_limits.h"
#include "platform/gpu/material_source.h"
#include "platform/tamrixcore/image_decoding.h"

namespace glimmora::bench {

inline constexpr const char* kWrinkleFiles[4] = {"wrinkle.jpg", "forehead_mask.jpg", "ldecree_mask.jpg",
                                                 "rdecree_mask.jpg"};
inline constexpr const char* kMouthFolders[3] = {"lower_teeth", "upper_teeth", "tongue"};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

inline Picture Decode(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  tamrixcore::DecodedImage image = tamrixcore::DecodeImageBytes(bytes, corelib::ImageBounds{});
  return {image.width, image.height, std::move(image.pixels)};
}

struct RawMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indices = 0;
};

// Each block: its attribute location, then its component count and its floats.
using RawMeshBlocks = std::vector<std::pair<GLuint, std::pair<int, std::vector<float>>>>;

inline RawMesh MakeRawMesh(const RawMeshBlocks& blocks, const std::vector<std::uint16_t>& indices) {
  RawMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  std::size_t total = 0;
  for (const auto& block : blocks) total += block.second.second.size();
  glGenBuffers(1, &m.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(float)), nullptr, GL_DYNAMIC_DRAW);
  std::size_t offset = 0;
  for (const auto& [location, block] : blocks) {
    const auto& [components, data] = block;
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(float)),
                    static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0,
                          reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += data.size();
  }
  glVertexAttrib4f(gpu::kAttributeColor0, 1, 1, 1, 1);
  glVertexAttrib3f(gpu::kAttributeNormal, 0, 0, 1);
  glGenBuffers(1, &m.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  m.indices = static_cast<GLsizei>(indices.size());
  glBindVertexArray(0);
  return m;
}

inline void DeleteRawMesh(const RawMesh& m) {
  glDeleteBuffers(1, &m.vbo);
  glDeleteBuffers(1, &m.ibo);
  glDeleteVertexArrays(1, &m.vao);
}

// The first N components of each vector, one after another.
template <class V, int N>
std::vector<float> Flat(const std::vector<V>& v) {
  std::vector<float> out;
  for (const V& p : v)
    for (int k = 0; k < N; ++k) out.push_back(p[k]);
  return out;
}

}  // namespace glimmora::bench
