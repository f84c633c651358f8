#pragma once
// The contents of the engine's mesh, skeleton and key-frame files as plain values: what the reader
// hands out after checking a file and what the writer and the importer fill.
#include <cstdint>
#include <string>
#include <vector>

#include "maths/maths.h"

namespace glimmora::meshfile {

// Vertex attributes, numbered as the engine numbers them.
enum Attribute : int {
  kPosition = 0,
  kNormal = 1,
  kTangent = 2,
  kColor0 = 3,
  kTexcoord0 = 4,
  kTexcoord1 = 5,
};
inline constexpr int kAttributeCount = 6;
// Render modes, numbered as the engine numbers them.
enum Mode : int { kTriangles = 0, kTriangleStrip, kLines, kPoints };
inline constexpr int kInfluences = 4;  // joints per skinned vertex

struct Stream {
  int attribute = kPosition;
  int components = 3;
  std::vector<float> data;  // components floats per vertex
};

struct SubMesh {
  std::string name;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

struct Box {
  maths::vector3 min{0.0f}, max{0.0f};
};

// Four joints and weights per vertex; joints index `joints`, the skeleton's joint names.
struct SkinWeights {
  std::vector<std::string> joints;
  std::vector<std::uint16_t> indices;
  std::vector<float> weights;
  bool empty() const { return joints.empty(); }
};

struct Mesh {
  int mode = kTriangles;
  std::vector<Stream> streams;
  std::vector<std::uint32_t> indices;
  std::vector<SubMesh> subMeshes;
  Box bindBox;
  SkinWeights skin;

  const Stream* Find(int attribute) const;
  Stream* Find(int attribute);
  // The vertex count of the position stream (0 without one).
  std::size_t VertexCount() const;
  // The box around the positions.
  Box PositionBox() const;
};

struct Joint {
  std::string name;
  int parent = -1;  // position of the parent joint, before this one; -1 for a root
  maths::vector3 translation{0.0f};
  maths::Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  maths::vector3 scale{1.0f};
  maths::Matrix44 inverseBind{1.0f};
};

struct Skeleton {
  std::vector<Joint> joints;
  // The position of the named joint, or -1.
  int Find(const std::string& name) const;
};

// A joint's local transform at every frame; a list is empty (the joint keeps its bind pose for
// that part) or holds one value a frame.
struct Track {
  std::string joint;
  std::vector<maths::vector3> translations;
  std::vector<maths::Quaternion> rotations;
  std::vector<maths::vector3> scales;
};

struct KeyFrames {
  std::string name;
  float frameRate = 30.0f;
  std::uint32_t frameCount = 0;
  bool hasScale = false;  // some bone's scale is not one
  std::vector<Track> tracks;
};

}  // namespace glimmora::meshfile
