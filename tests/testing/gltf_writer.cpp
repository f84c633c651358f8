/*
 * Builds a small skinned, morphing and animated box as glTF JSON plus one binary buffer, then
 * writes that pair in either container form. SkinnedBoxAsset sends each array through
 * Builder::Add, which appends the bytes and returns the accessor number that the meshes, skins and
 * animations later refer to. The JSON has no "buffers" entry until a writer adds its own to a
 * copy, so one asset can be written in both forms.
 */
#include "testing/gltf_writer.h"

#include <cstring>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "testing/model_assets.h"

namespace glimmora::testing {
namespace {

// Takes three bytes at a time as a 24-bit number and emits four 6-bit digits. Missing bytes count
// as zero and their digits become '='. The single byte 0x4D gives n = 0x4D0000, digits 19 and 16,
// hence "TQ==".
std::string Base64(const std::vector<std::uint8_t>& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::uint32_t n = (bytes[i] << 16) | ((i + 1 < bytes.size() ? bytes[i + 1] : 0) << 8) |
                            (i + 2 < bytes.size() ? bytes[i + 2] : 0);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

struct Builder {
  GltfAsset asset;
  // Appends the values as a buffer view and an accessor; answers the accessor's number.
  template <class T>
  int Add(const std::vector<T>& values, int componentType, const char* type, std::size_t count) {
    while (asset.buffer.size() % 4) asset.buffer.push_back(0);
    // Taken after the padding, so each view starts at a multiple of 4, as float data needs. The
    // padding belongs to no view: byteLength counts just the values.
    const std::size_t offset = asset.buffer.size();
    asset.buffer.resize(offset + values.size() * sizeof(T));
    std::memcpy(asset.buffer.data() + offset, values.data(), values.size() * sizeof(T));
    asset.json["bufferViews"].push_back(
        {{"buffer", 0}, {"byteOffset", offset}, {"byteLength", values.size() * sizeof(T)}});
    const int view = static_cast<int>(asset.json["bufferViews"].size()) - 1;
    asset.json["accessors"].push_back(
        {{"bufferView", view}, {"componentType", componentType}, {"count", count}, {"type", type}});
    return static_cast<int>(asset.json["accessors"].size()) - 1;
  }
};

}  // namespace

GltfAsset SkinnedBoxAsset() {
  const meshfile::Mesh box = testing::BoxMesh(true);
  const std::size_t n = box.VertexCount();
  Builder b;
  b.asset.json = {{"asset", {{"version", "2.0"}}},
                  {"bufferViews", nlohmann::json::array()},
                  {"accessors", nlohmann::json::array()}};
  // In these calls 5126 means float and 5123 unsigned short. Add doesn't compare the code with the
  // element type, so the two must be kept in step by hand.
  const int position = b.Add(box.streams[0].data, 5126, "VEC3", n);
  // glTF requires min and max on position accessors, so these bounds must follow any change to the
  // box's size.
  b.asset.json["accessors"][position]["min"] = {-0.5, -1, -0.5};
  b.asset.json["accessors"][position]["max"] = {0.5, 1, 0.5};
  const int normal = b.Add(box.streams[1].data, 5126, "VEC3", n);
  const int uv = b.Add(box.streams[2].data, 5126, "VEC2", n);
  const int joints = b.Add(box.skin.indices, 5123, "VEC4", n);
  const int weights = b.Add(box.skin.weights, 5126, "VEC4", n);
  // Narrowed to 16 bits to match component type 5123, which holds as long as the box has fewer
  // than 65536 vertices.
  std::vector<std::uint16_t> indices(box.indices.begin(), box.indices.end());
  const int index = b.Add(indices, 5123, "SCALAR", indices.size());
  // Morph targets store offsets from the base position, not positions: a vertex at y = 1 gets (0,
  // 0.25, 0) and ends at 1.25 under full weight, while one at y <= 0 stays put.
  std::vector<float> lift(n * 3, 0.0f);
  for (std::size_t v = 0; v < n; ++v)
    if (box.streams[0].data[v * 3 + 1] > 0) lift[v * 3 + 1] = kLift;
  const int target = b.Add(lift, 5126, "VEC3", n);
  b.asset.json["accessors"][target]["min"] = {0, 0, 0};
  b.asset.json["accessors"][target]["max"] = {0, kLift, 0};
  const meshfile::Skeleton skeleton = testing::TwoJointSkeleton();
  std::vector<float> inverse;
  // Copies the 16 floats of each matrix in glm's column-major order, which is also glTF's. The
  // count of 2 below must equal the number of joints.
  for (const auto& j : skeleton.joints)
    inverse.insert(inverse.end(), &j.inverseBind[0][0], &j.inverseBind[0][0] + 16);
  const int binds = b.Add(inverse, 5126, "MAT4", 2);
  const int times = b.Add(std::vector<float>{0.0f, 1.0f}, 5126, "SCALAR", 2);
  const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
  // glTF stores quaternions as x, y, z, w. The first key is the identity, the second about (0, 0,
  // 0.707, 0.707).
  const int rotations =
      b.Add(std::vector<float>{0, 0, 0, 1, turned.x, turned.y, turned.z, turned.w}, 5126, "VEC4", 2);

  nlohmann::json& j = b.asset.json;
  j["meshes"] = {{{"name", "box"},
                  {"extras", {{"targetNames", {"lift"}}}},
                  {"primitives",
                   {{{"attributes",
                      {{"POSITION", position},
                       {"NORMAL", normal},
                       {"TEXCOORD_0", uv},
                       {"JOINTS_0", joints},
                       {"WEIGHTS_0", weights}}},
                     {"indices", index},
                     {"targets", {{{"POSITION", target}}}}}}}}};
  // Order matters here: the skin, scene, children and animation refer to nodes by position, 0
  // "body", 1 "root", 2 "tip". The skin's joints {1, 2} must also follow the order of the inverse
  // bind matrices.
  j["nodes"] = {{{"name", "body"}, {"mesh", 0}, {"skin", 0}},
                {{"name", "root"}, {"translation", {0, -1, 0}}, {"children", {2}}},
                {{"name", "tip"}, {"translation", {0, 1, 0}}}};
  j["scenes"] = {{{"nodes", {0, 1}}}};
  j["skins"] = {{{"name", "rig"}, {"joints", {1, 2}}, {"inverseBindMatrices", binds}}};
  nlohmann::json sampler = {{"input", times}, {"output", rotations}, {"interpolation", "LINEAR"}};
  nlohmann::json channel = {{"sampler", 0}, {"target", {{"node", 2}, {"path", "rotation"}}}};
  nlohmann::json animation = {{"name", "bend"},
                              {"samplers", nlohmann::json::array({sampler})},
                              {"channels", nlohmann::json::array({channel})}};
  j["animations"] = nlohmann::json::array({animation});
  while (b.asset.buffer.size() % 4) b.asset.buffer.push_back(0);
  // Padded at the end as well, so that WriteGlb can emit the buffer unchanged as a chunk whose
  // length is a multiple of 4.
  return b.asset;
}

bool WriteGltf(const GltfAsset& asset, const std::string& path) {
  nlohmann::json json = asset.json;
  json["buffers"] = {{{"byteLength", asset.buffer.size()},
                      {"uri", "data:application/octet-stream;base64," + Base64(asset.buffer)}}};
  std::ofstream out(path);
  out << json.dump();
  return static_cast<bool>(out);
}

bool WriteGlb(const GltfAsset& asset, const std::string& path) {
  nlohmann::json json = asset.json;
  // Without a "uri", the buffer stands for the binary chunk of the same .glb file.
  json["buffers"] = {{{"byteLength", asset.buffer.size()}}};
  // The JSON chunk must also fill whole 4-byte words, and trailing spaces leave its meaning
  // unchanged.
  std::string text = json.dump();
  while (text.size() % 4) text += ' ';
  std::vector<std::uint8_t> out;
  auto word = [&](std::uint32_t v) {
    // Lowest byte first on any host: 0x46546C67 comes out as 67 6C 54 46, the letters "glTF".
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  word(0x46546C67);  // "glTF"
  word(2);
  // Total file length: a 12-byte header, then 8 bytes of length and type before each chunk. With
  // 100 bytes of text and 200 of buffer it is 328.
  word(static_cast<std::uint32_t>(12 + 8 + text.size() + 8 + asset.buffer.size()));
  word(static_cast<std::uint32_t>(text.size()));
  word(0x4E4F534A);  // "JSON"
  out.insert(out.end(), text.begin(), text.end());
  word(static_cast<std::uint32_t>(asset.buffer.size()));
  word(0x004E4942);  // "BIN"
  out.insert(out.end(), asset.buffer.begin(), asset.buffer.end());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(file);
}

}  // namespace glimmora::testing
