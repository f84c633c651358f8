/*
 * Turns FlatBuffers buffers into Mesh, Skeleton and KeyFrames values that own their data. Each
 * decoder first sends the bytes through Verified, which checks identifier, structure and version,
 * and then copies the parts out while checking them against one another. For a mesh the order is
 * fixed: streams come first because indices and skin are measured against the vertex count they
 * establish. The first fault ends the decoding with a message in error and no value.
 */
#include <flatbuffers/flatbuffers.h>

#include <cmath>
#include <set>

#include "platform/meshfile/mesh_file.h"
#include "platform/meshfile/schema/meshfile_generated.h"

namespace glimmora::meshfile {
namespace {

// Must equal the version literal 1 that the encoders write, or their files are refused here.
constexpr std::uint32_t kVersion = 1;
// 1,048,576 frames; a larger count is refused.
constexpr std::size_t kMaxFrames = 1u << 20;

// A struct field absent from its table arrives as a null pointer and takes the caller's fallback,
// such as one on every axis for a scale.
maths::vector3 FromFb(const fb::Vec3* v, maths::vector3 fallback) {
  return v ? maths::vector3(v->x(), v->y(), v->z()) : fallback;
}
// The quaternion constructor takes w first, while the file's struct is built as x, y, z, w. An
// absent rotation becomes the identity.
maths::Quaternion FromFb(const fb::Quat* q) {
  return q ? maths::Quaternion(q->w(), q->x(), q->y(), q->z()) : maths::Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
}

// The result points into bytes and owns nothing, so the bytes must outlive every use of the root.
template <class Root>
const Root* Verified(std::span<const std::uint8_t> bytes, const char* identifier, const char* kind,
                     std::string& error) {
  // The root offset takes bytes 0 to 3 and the identifier bytes 4 to 7. BufferHasIdentifier does
  // not know the buffer's length, so the size test has to come first.
  if (bytes.size() < 8 || !flatbuffers::BufferHasIdentifier(bytes.data(), identifier)) {
    error = std::string("not a ") + kind + " file (no \"" + identifier + "\" identifier)";
    return nullptr;
  }
  // The verifier allows tables nested up to 64 deep and a million tables in total, which bounds
  // the work a small buffer can cause.
  flatbuffers::Verifier verifier(bytes.data(), bytes.size(), 64, 1000000);
  if (!verifier.VerifyBuffer<Root>(identifier)) {
    error = std::string("damaged ") + kind + " file (the buffer does not verify)";
    return nullptr;
  }
  // Fields may be read only from here on: GetRoot checks nothing itself and relies on the
  // verification above.
  const Root* root = flatbuffers::GetRoot<Root>(bytes.data());
  if (root->version() != kVersion) {
    error = std::string("unsupported ") + kind + " file version " + std::to_string(root->version());
    return nullptr;
  }
  return root;
}

bool AllFinite(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Fills mesh.streams and requires one vertex count across them. The caller has already made sure
// that root.streams() is not null.
bool ReadStreams(const fb::Mesh& root, Mesh& mesh, std::string& error) {
  std::set<int> seen;
  std::size_t vertices = 0;
  for (const fb::Stream* s : *root.streams()) {
    Stream stream{s->attribute(), s->components(), {}};
    // Checking components here also keeps the divisions below from dividing by zero. The insert
    // both tests for a repeated attribute and records a new one.
    if (stream.attribute >= kAttributeCount || stream.components < 1 || stream.components > 4 ||
        !seen.insert(stream.attribute).second) {
      error = "a stream of attribute " + std::to_string(stream.attribute) + " is malformed or repeated";
      return false;
    }
    if (s->data()) stream.data.assign(s->data()->begin(), s->data()->end());
    const std::size_t n = stream.data.size() / static_cast<std::size_t>(stream.components);
    // The first stream sets the vertex count and later ones must match it: 12 floats of 3
    // components make 4 vertices, so a stream of 2 components must then hold 8 floats. A remainder
    // would mean a partial vertex.
    if (stream.data.size() % static_cast<std::size_t>(stream.components) != 0 || !AllFinite(stream.data) ||
        (!mesh.streams.empty() && n != vertices)) {
      error =
          "the stream of attribute " + std::to_string(stream.attribute) + " disagrees with the vertex count";
      return false;
    }
    vertices = n;
    mesh.streams.push_back(std::move(stream));
  }
  // Positions are looked up after the loop, so their stream may stand anywhere in the list.
  // Testing for zero vertices also refuses a mesh whose streams are all empty.
  const Stream* position = mesh.Find(kPosition);
  if (!position || position->components != 3 || vertices == 0) {
    error = "the mesh has no positions of three components";
    return false;
  }
  return true;
}

// Needs the position stream in place, since VertexCount reads it.
bool ReadIndices(const fb::Mesh& root, Mesh& mesh, std::string& error) {
  const std::size_t vertices = mesh.VertexCount();
  if (root.indices()) mesh.indices.assign(root.indices()->begin(), root.indices()->end());
  for (std::uint32_t i : mesh.indices) {
    if (i >= vertices) {
      error = "index " + std::to_string(i) + " lies outside the " + std::to_string(vertices) + " vertices";
      return false;
    }
  }
  // Without indices the vertices are drawn in order, so sub-mesh ranges are measured against the
  // vertex count instead.
  const std::size_t count = mesh.indices.empty() ? vertices : mesh.indices.size();
  if (root.sub_meshes()) {
    for (const fb::SubMesh* s : *root.sub_meshes()) {
      SubMesh part{s->name() ? s->name()->str() : "", s->first_index(), s->index_count()};
      // Added in 64 bits because a 32-bit sum can wrap: 4294967295 + 2 would become 1 and pass the
      // test.
      if (std::uint64_t{part.firstIndex} + part.indexCount > count) {
        error = "sub-mesh '" + part.name + "' runs past the end of the indices";
        return false;
      }
      mesh.subMeshes.push_back(std::move(part));
    }
  }
  return true;
}

// A missing skin is valid and leaves mesh.skin empty. One that is present must be complete: 10
// vertices need exactly 40 joint indices and 40 weights, and at least one joint name.
bool ReadSkin(const fb::Skin* skin, Mesh& mesh, std::string& error) {
  if (!skin) return true;
  SkinWeights& out = mesh.skin;
  if (skin->joints())
    for (const auto* name : *skin->joints()) out.joints.push_back(name->str());
  if (skin->bone_indices()) out.indices.assign(skin->bone_indices()->begin(), skin->bone_indices()->end());
  if (skin->bone_weights()) out.weights.assign(skin->bone_weights()->begin(), skin->bone_weights()->end());
  const std::size_t expected = mesh.VertexCount() * kInfluences;
  if (out.joints.empty() || out.indices.size() != expected || out.weights.size() != expected ||
      !AllFinite(out.weights)) {
    error = "the skin weights disagree with the vertex count";
    return false;
  }
  // Joint indices refer to the skin's own name list, not to positions in a skeleton.
  for (std::uint16_t j : out.indices) {
    if (j >= out.joints.size()) {
      error = "a skin weight names joint " + std::to_string(j) + " of " + std::to_string(out.joints.size());
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<Mesh> DecodeMesh(std::span<const std::uint8_t> bytes, std::string& error) {
  const fb::Mesh* root = Verified<fb::Mesh>(bytes, kMeshIdentifier, "mesh", error);
  if (!root) return std::nullopt;
  Mesh mesh;
  mesh.mode = root->mode();
  // ReadStreams dereferences the stream list, so a null one has to be turned away here.
  if (mesh.mode > kPoints || !root->streams()) {
    error = "the mesh has no streams or an unknown render mode";
    return std::nullopt;
  }
  if (!ReadStreams(*root, mesh, error) || !ReadIndices(*root, mesh, error) ||
      !ReadSkin(root->skin(), mesh, error))
    return std::nullopt;
  // A stored box wins over the computed one, so it may differ from the extent of the positions.
  if (const fb::Box* box = root->bind_box())
    mesh.bindBox = {FromFb(&box->min(), {}), FromFb(&box->max(), {})};
  else
    mesh.bindBox = mesh.PositionBox();
  return mesh;
}

std::optional<Skeleton> DecodeSkeleton(std::span<const std::uint8_t> bytes, std::string& error) {
  const fb::Skeleton* root = Verified<fb::Skeleton>(bytes, kSkeletonIdentifier, "skeleton", error);
  if (!root) return std::nullopt;
  Skeleton skeleton;
  std::set<std::string> names;
  // A skeleton without a joint list is valid and comes back empty.
  if (!root->joints()) return skeleton;
  for (const fb::Joint* j : *root->joints()) {
    Joint joint;
    joint.name = j->name() ? j->name()->str() : "";
    joint.parent = j->parent();
    // The position this joint will take once pushed; joints are never skipped, so it matches the
    // position in the file.
    const int self = static_cast<int>(skeleton.joints.size());
    // A parent must come earlier, which rules out cycles and lets a single forward pass see
    // parents before children. Joint 2 may name -1, 0 or 1, and joint 0 can only be a root.
    if (joint.name.empty() || !names.insert(joint.name).second || joint.parent < -1 || joint.parent >= self) {
      error = "joint " + std::to_string(self) + " ('" + joint.name +
              "') has no name of its own or no parent before it";
      return std::nullopt;
    }
    joint.translation = FromFb(j->translation(), maths::vector3(0.0f));
    joint.rotation = FromFb(j->rotation());
    joint.scale = FromFb(j->scale(), maths::vector3(1.0f));
    // glm stores the matrix as 16 contiguous floats, column after column, so the list is copied
    // straight in. An absent or empty list keeps the identity that Joint starts with.
    if (j->inverse_bind() && j->inverse_bind()->size() == 16)
      std::copy(j->inverse_bind()->begin(), j->inverse_bind()->end(), &joint.inverseBind[0][0]);
    else if (j->inverse_bind() && j->inverse_bind()->size() != 0) {
      error = "joint '" + joint.name + "' has an inverse bind matrix of the wrong size";
      return std::nullopt;
    }
    skeleton.joints.push_back(std::move(joint));
  }
  return skeleton;
}

std::optional<KeyFrames> DecodeKeyFrames(std::span<const std::uint8_t> bytes, std::string& error) {
  const fb::KeyFrames* root = Verified<fb::KeyFrames>(bytes, kKeyFramesIdentifier, "key-frame", error);
  if (!root) return std::nullopt;
  KeyFrames out;
  out.name = root->name() ? root->name()->str() : "";
  out.frameRate = root->frame_rate();
  out.frameCount = root->frame_count();
  out.hasScale = root->has_scale();
  // Written as a negated comparison so that NaN is refused too; infinity needs the separate test.
  if (!(out.frameRate > 0.0f) || !std::isfinite(out.frameRate) || out.frameCount == 0 ||
      out.frameCount > kMaxFrames) {
    error = "the key frames have no frames or no frame rate";
    return std::nullopt;
  }
  if (!root->tracks()) return out;
  for (const fb::Track* t : *root->tracks()) {
    Track track;
    track.joint = t->joint() ? t->joint()->str() : "";
    if (t->translations())
      for (const fb::Vec3* v : *t->translations()) track.translations.push_back(FromFb(v, {}));
    if (t->rotations())
      for (const fb::Quat* q : *t->rotations()) track.rotations.push_back(FromFb(q));
    if (t->scales())
      for (const fb::Vec3* v : *t->scales()) track.scales.push_back(FromFb(v, {}));
    // A part is either left out or complete: with 30 frames a list holds 0 or 30 values.
    auto fits = [&](std::size_t n) { return n == 0 || n == out.frameCount; };
    if (track.joint.empty() || !fits(track.translations.size()) || !fits(track.rotations.size()) ||
        !fits(track.scales.size())) {
      error = "the track of joint '" + track.joint + "' does not hold one value a frame";
      return std::nullopt;
    }
    out.tracks.push_back(std::move(track));
  }
  return out;
}

}  // namespace glimmora::meshfile
