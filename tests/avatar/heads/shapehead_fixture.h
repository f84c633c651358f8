#pragma once
// A shape-model head made by the tests: meshes of flat quads in world units, one palette texture and
// the meshes JSON, written into a folder. The face stays where its mesh puts it (the origin):
//   face        a skin quad of half size kFaceHalf at z = kFaceZ, with a dark marker quad of half size
//               kMarkerHalf at kMarker just in front of it; each target moves the marker by its offset;
//   eyes        a white quad of half size kEyeHalf with a dark pupil quad kPupilDepth in front of it,
//               placed at kLeftEye and kRightEye;
//   jaw parts   red quads (the lower teeth, the tongue) and yellow rigid parts at their `pos`.
// Every quad faces the viewer (+z); the material draws the palette unlit.
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "maths/maths.h"
#include "platform/gpu/image.h"
#include "platform/meshfile/mesh_data.h"
#include "platform/meshfile/mesh_file.h"
#include "testing/temp_dir.h"

namespace glimmora::avatar::heads::testing::shapehead {

inline constexpr const char* kUnlit = "comm:documents/material/simple.material";
// The palette: texel i (of 4, one row) is colour i; a vertex takes the centre of its texel.
enum Colour { kSkin, kDark, kRed, kYellow, kWhite, kColours };
inline constexpr std::uint8_t kPalette[kColours][3] = {
    {240, 200, 160}, {20, 10, 30}, {200, 30, 40}, {250, 210, 40}, {255, 255, 255}};

inline constexpr float kFaceHalf = 1.2f;
inline constexpr float kFaceZ = -2.0f;
inline constexpr float kMarkerHalf = 0.08f;
inline constexpr maths::vector3 kMarker{-0.4f, -0.4f, kFaceZ + 0.01f};
inline constexpr float kEyeHalf = 0.2f;
inline constexpr float kPupilHalf = 0.05f;
inline constexpr float kPupilDepth = 0.5f;
inline constexpr maths::vector3 kLeftEye{-0.45f, 0.35f, -1.2f};
inline constexpr maths::vector3 kRightEye{0.45f, 0.35f, -1.2f};
inline constexpr float kPartHalf = 0.1f;

struct Quad {
  maths::vector3 centre;
  float half;
  Colour colour;
};

inline meshfile::Mesh QuadsMesh(const std::vector<Quad>& quads) {
  meshfile::Mesh mesh;
  std::vector<float> positions, normals, uvs;
  for (const Quad& q : quads) {
    const auto first = static_cast<std::uint32_t>(positions.size() / 3);
    const float u = (static_cast<float>(q.colour) + 0.5f) / static_cast<float>(kColours);
    for (const auto& [dx, dy] : {std::pair{-1.0f, 1.0f}, {-1.0f, -1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}}) {
      positions.insert(positions.end(), {q.centre.x + dx * q.half, q.centre.y + dy * q.half, q.centre.z});
      normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
      uvs.insert(uvs.end(), {u, 0.5f});
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first + 2, first + 1, first + 3});
  }
  mesh.streams = {
      {meshfile::kPosition, 3, positions}, {meshfile::kNormal, 3, normals}, {meshfile::kTexcoord0, 2, uvs}};
  mesh.subMeshes = {{"quads", 0, static_cast<std::uint32_t>(mesh.indices.size())}};
  mesh.bindBox = mesh.PositionBox();
  return mesh;
}

// The face with its marker moved by `offset` (the base: no offset).
inline meshfile::Mesh FaceMesh(const maths::vector3& offset = maths::vector3(0.0f)) {
  return QuadsMesh({{{0.0f, 0.0f, kFaceZ}, kFaceHalf, kSkin}, {kMarker + offset, kMarkerHalf, kDark}});
}

struct HeadSpec {
  std::vector<std::pair<std::string, maths::vector3>> targets;     // name, the marker's offset
  std::vector<std::pair<std::string, maths::vector3>> stationary;  // name, pos
  maths::vector3 teeth{0.5f, -0.7f, -1.5f}, tongue{0.5f, -0.45f, -1.5f};
  double teethLeft = 0.1, teethForward = 0.2, teethRot = 10;
  double tongueLeft = 0.3, tongueForward = 0.4, tongueRot = 20;
};

inline bool WriteMesh(const std::string& path, const meshfile::Mesh& mesh) {
  std::string error;
  return meshfile::WriteFileBytes(path, meshfile::EncodeMesh(mesh), error);
}

inline nlohmann::json Vec(const maths::vector3& v) {
  return {v.x, v.y, v.z};
}

// Writes the head below `folder/sub` and answers the meshes JSON's path (sub/blendshapemeshes.json).
inline std::string WriteShapeHead(const ::glimmora::testing::TempDir& folder, const std::string& sub,
                                  const HeadSpec& spec) {
  const std::string root = folder / sub;
  folder.Write(sub + "/.keep", "");
  gpu::Image palette = gpu::MakeImage(kColours, 1, 4, 255);
  for (int i = 0; i < kColours; ++i)
    for (int c = 0; c < 3; ++c) palette.at(i, 0)[c] = kPalette[i][c];
  bool written = gpu::WritePng(root + "/palette.png", palette) && WriteMesh(root + "/face.mesh", FaceMesh());
  for (const auto& [name, offset] : spec.targets)
    written = written && WriteMesh(root + "/face_" + name + ".mesh", FaceMesh(offset));
  written = written &&
            WriteMesh(root + "/eye.mesh", QuadsMesh({{{0.0f, 0.0f, 0.0f}, kEyeHalf, kWhite},
                                                     {{0.0f, 0.0f, kPupilDepth}, kPupilHalf, kDark}})) &&
            WriteMesh(root + "/red.mesh", QuadsMesh({{{0.0f, 0.0f, 0.0f}, kPartHalf, kRed}})) &&
            WriteMesh(root + "/yellow.mesh", QuadsMesh({{{0.0f, 0.0f, 0.0f}, kPartHalf, kYellow}}));
  if (!written) return {};
  const std::string texture = root + "/palette.png";
  const auto part = [&](const std::string& mesh, const maths::vector3& pos) {
    return nlohmann::json{{"texture", texture}, {"mesh", root + "/" + mesh}, {"pos", Vec(pos)}};
  };
  const auto jaw = [&](const maths::vector3& pos, double left, double forward, double rot) {
    nlohmann::json section = part("red.mesh", pos);
    section["trans_jaw_left"] = {{"weight", left}};
    section["trans_jaw_forward"] = {{"weight", forward}};
    section["rot_angle"] = {{"weight", rot}};
    return section;
  };
  nlohmann::json models = nlohmann::json::array();
  for (const auto& [name, offset] : spec.targets) models.push_back(name);
  nlohmann::json stationary = nlohmann::json::array();
  for (const auto& [name, pos] : spec.stationary) {
    nlohmann::json item = part("yellow.mesh", pos);
    item["name"] = name;
    stationary.push_back(item);
  }
  const nlohmann::json doc = {
      {"face", {{"render", kUnlit}, {"texture", texture}, {"mesh", root + "/face.mesh"}}},
      {"blendshape", {{"path", root + "/face_"}, {"models", models}}},
      {"eyes", {{"left", part("eye.mesh", kLeftEye)}, {"right", part("eye.mesh", kRightEye)}}},
      {"lower_teeth", jaw(spec.teeth, spec.teethLeft, spec.teethForward, spec.teethRot)},
      {"tongue", jaw(spec.tongue, spec.tongueLeft, spec.tongueForward, spec.tongueRot)},
      {"stationary", stationary}};
  return folder.Write(sub + "/blendshapemeshes.json", doc.dump(2));
}

}  // namespace glimmora::avatar::heads::testing::shapehead
