/*
 * Writes Mesh, Skeleton and KeyFrames values as FlatBuffers buffers, the counterpart of the
 * decoders. Each encoder builds from the leaves up: strings and vectors go into the builder first,
 * then the tables that hold their offsets, then the root with its file identifier. FlatBuffers
 * demands this order, as no string, vector or table may be started while another table is being
 * built. The values are written as given, without the decoders' checks.
 */
#include <flatbuffers/flatbuffers.h>

#include "platform/meshfile/mesh_file.h"
#include "platform/meshfile/schema/meshfile_generated.h"

namespace glimmora::meshfile {
namespace {

// Structs are fixed-size values stored inline, so they need no offset of their own.
fb::Vec3 ToFb(const maths::vector3& v) {
  return fb::Vec3(v.x, v.y, v.z);
}
// Fields are passed by name because the struct takes w last, while glm's constructor takes it
// first.
fb::Quat ToFb(const maths::Quaternion& q) {
  return fb::Quat(q.x, q.y, q.z, q.w);
}

// Copies the finished buffer out, since the builder frees its memory when the encoder returns.
// Valid only after Finish.
std::vector<std::uint8_t> Bytes(const flatbuffers::FlatBufferBuilder& builder) {
  return {builder.GetBufferPointer(), builder.GetBufferPointer() + builder.GetSize()};
}

// A zero offset leaves the field out of the mesh table, and the decoder reads that as no skin.
// Writing an empty skin table instead would make the mesh undecodable, because a skin must have
// joints.
flatbuffers::Offset<fb::Skin> BuildSkin(flatbuffers::FlatBufferBuilder& b, const SkinWeights& skin) {
  if (skin.empty()) return 0;
  auto joints = b.CreateVectorOfStrings(skin.joints);
  auto indices = b.CreateVector(skin.indices);
  auto weights = b.CreateVector(skin.weights);
  return fb::CreateSkin(b, joints, indices, weights);
}

// The data vector is an argument of CreateStream, so it is finished before the stream's table
// begins. The narrowing to a byte suits attributes 0 to 5 and 1 to 4 components.
std::vector<flatbuffers::Offset<fb::Stream>> BuildStreams(flatbuffers::FlatBufferBuilder& b,
                                                          const std::vector<Stream>& streams) {
  std::vector<flatbuffers::Offset<fb::Stream>> out;
  for (const Stream& s : streams)
    out.push_back(fb::CreateStream(b, static_cast<std::uint8_t>(s.attribute),
                                   static_cast<std::uint8_t>(s.components), b.CreateVector(s.data)));
  return out;
}

// Converts each value to its file struct and writes them as one inline vector. The call on front()
// stands inside decltype and is never run, so an empty list is fine and gives an empty vector.
template <class T, class F>
auto StructVector(flatbuffers::FlatBufferBuilder& b, const std::vector<T>& values, F convert) {
  using Fb = decltype(convert(values.front()));
  std::vector<Fb> out;
  out.reserve(values.size());
  for (const T& v : values) out.push_back(convert(v));
  return b.CreateVectorOfStructs(out);
}

}  // namespace

std::vector<std::uint8_t> EncodeMesh(const Mesh& mesh) {
  flatbuffers::FlatBufferBuilder b;
  auto streams = b.CreateVector(BuildStreams(b, mesh.streams));
  auto indices = b.CreateVector(mesh.indices);
  std::vector<flatbuffers::Offset<fb::SubMesh>> parts;
  for (const SubMesh& s : mesh.subMeshes)
    parts.push_back(fb::CreateSubMesh(b, b.CreateString(s.name), s.firstIndex, s.indexCount));
  auto subMeshes = b.CreateVector(parts);
  auto skin = BuildSkin(b, mesh.skin);
  const fb::Box box(ToFb(mesh.bindBox.min), ToFb(mesh.bindBox.max));
  // The 1 is the format version and must match what the decoder accepts. The box is passed by
  // address and copied into the table.
  b.Finish(
      fb::CreateMesh(b, 1, static_cast<std::uint8_t>(mesh.mode), streams, indices, subMeshes, &box, skin),
      kMeshIdentifier);
  return Bytes(b);
}

std::vector<std::uint8_t> EncodeSkeleton(const Skeleton& skeleton) {
  flatbuffers::FlatBufferBuilder b;
  std::vector<flatbuffers::Offset<fb::Joint>> joints;
  for (const Joint& j : skeleton.joints) {
    const fb::Vec3 t = ToFb(j.translation), s = ToFb(j.scale);
    const fb::Quat r = ToFb(j.rotation);
    // Column 0, row 0 is the start of 16 contiguous floats, the same order in which the decoder
    // copies them back.
    const float* m = &j.inverseBind[0][0];
    auto inverse = b.CreateVector(m, 16);
    // Offsets are gathered in the skeleton's order, as parent is a position in that list.
    joints.push_back(fb::CreateJoint(b, b.CreateString(j.name), j.parent, &t, &r, &s, inverse));
  }
  auto list = b.CreateVector(joints);
  b.Finish(fb::CreateSkeleton(b, 1, list), kSkeletonIdentifier);
  return Bytes(b);
}

std::vector<std::uint8_t> EncodeKeyFrames(const KeyFrames& keyFrames) {
  flatbuffers::FlatBufferBuilder b;
  std::vector<flatbuffers::Offset<fb::Track>> tracks;
  for (const Track& t : keyFrames.tracks) {
    auto joint = b.CreateString(t.joint);
    // An empty list is written as an empty vector, which reads back as a part without keys.
    auto translations = StructVector(b, t.translations, [](const maths::vector3& v) { return ToFb(v); });
    auto rotations = StructVector(b, t.rotations, [](const maths::Quaternion& q) { return ToFb(q); });
    auto scales = StructVector(b, t.scales, [](const maths::vector3& v) { return ToFb(v); });
    tracks.push_back(fb::CreateTrack(b, joint, translations, rotations, scales));
  }
  auto list = b.CreateVector(tracks);
  auto name = b.CreateString(keyFrames.name);
  b.Finish(
      fb::CreateKeyFrames(b, 1, name, keyFrames.frameRate, keyFrames.frameCount, keyFrames.hasScale, list),
      kKeyFramesIdentifier);
  return Bytes(b);
}

}  // namespace glimmora::meshfile
