// The engine's mesh, skeleton and key-frame files: what is written reads back the same, and
// buffers that are truncated, foreign, inconsistent or too large are refused with a reason.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/meshfile/mesh_file.h"
#include "testing/model_assets.h"
#include "testing/temp_dir.h"

namespace glimmora::meshfile {
namespace {

TEST(MeshFile, MeshReadsBackWithStreamsPartsBoxAndSkin) {
  // The skinned box fills every section of the file, so the joints, indices and weights of the
  // skin are compared as well as the streams.
  const Mesh box = testing::BoxMesh(/*skinned=*/true);
  std::string error;
  auto read = DecodeMesh(EncodeMesh(box), error);
  // Stops here on a failed decode, since the lines below dereference the result; the reason is
  // printed with the failure.
  ASSERT_TRUE(read) << error;
  EXPECT_EQ(read->mode, kTriangles);
  ASSERT_EQ(read->streams.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(read->streams[i].attribute, box.streams[i].attribute);
    EXPECT_EQ(read->streams[i].data, box.streams[i].data);
  }
  EXPECT_EQ(read->VertexCount(), 24u);
  EXPECT_EQ(read->indices, box.indices);
  ASSERT_EQ(read->subMeshes.size(), 1u);
  EXPECT_EQ(read->subMeshes[0].name, "box");
  EXPECT_EQ(read->bindBox.max, maths::vector3(0.5f, 1.0f, 0.5f));
  EXPECT_EQ(read->skin.joints, (std::vector<std::string>{"root", "tip"}));
  EXPECT_EQ(read->skin.indices, box.skin.indices);
  EXPECT_EQ(read->skin.weights, box.skin.weights);
}

TEST(MeshFile, SkeletonAndKeyFramesReadBack) {
  std::string error;
  auto skeleton = DecodeSkeleton(EncodeSkeleton(testing::TwoJointSkeleton()), error);
  ASSERT_TRUE(skeleton) << error;
  ASSERT_EQ(skeleton->joints.size(), 2u);
  EXPECT_EQ(skeleton->joints[1].name, "tip");
  EXPECT_EQ(skeleton->joints[1].parent, 0);
  EXPECT_EQ(skeleton->joints[0].translation, maths::vector3(0, -1, 0));
  // Compared with a newly built skeleton, which works because the helper gives the same matrices
  // on every call.
  EXPECT_EQ(skeleton->joints[0].inverseBind, testing::TwoJointSkeleton().joints[0].inverseBind);

  auto frames = DecodeKeyFrames(EncodeKeyFrames(testing::BendKeyFrames(10)), error);
  ASSERT_TRUE(frames) << error;
  EXPECT_EQ(frames->frameCount, 10u);
  EXPECT_EQ(frames->frameRate, 30.0f);
  ASSERT_EQ(frames->tracks.size(), 1u);
  EXPECT_EQ(frames->tracks[0].rotations.size(), 10u);
  // A track may leave a channel out: no translations at all is valid, while a channel with some
  // values needs one for each frame.
  EXPECT_TRUE(frames->tracks[0].translations.empty());
}

// The reason is a piece of the expected message, not its whole text, so that the wording around it
// may change.
struct Refused {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* reason;
};

// Spoils the mesh before it is encoded, so the bytes themselves are well formed and only the
// contents disagree. Such a buffer gets past the format check and reaches the checks on counts and
// indices. The parameter is a plain function pointer, so the lambdas passed in cannot capture
// anything.
std::vector<std::uint8_t> Encoded(void (*spoil)(Mesh&)) {
  Mesh mesh = testing::BoxMesh(true);
  spoil(mesh);
  return EncodeMesh(mesh);
}

TEST(MeshFile, BadMeshBuffersAreRefusedWithTheirFault) {
  const std::vector<std::uint8_t> good = EncodeMesh(testing::BoxMesh());
  std::vector<std::uint8_t> flipped = good;
  flipped[flipped.size() / 2] ^= 0xFF;
  flipped[flipped.size() / 2 + 1] ^= 0xFF;
  // The out-of-range cases sit just past the limit: index 24 where 24 vertices allow 0 to 23,
  // joint 2 where two joints allow 0 and 1. The short stream keeps 30 floats, which is no whole
  // number of values for 24 vertices.
  const Refused cases[] = {
      {"empty", {}, "not a mesh file"},
      {"truncated",
       std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3)),
       "damaged mesh file"},
      {"a skeleton", EncodeSkeleton(testing::TwoJointSkeleton()), "not a mesh file"},
      {"text", std::vector<std::uint8_t>{'{', '"', 'a', '"', ':', '1', '}', ' ', ' '}, "not a mesh file"},
      {"index outside", Encoded([](Mesh& m) { m.indices[3] = 24; }), "outside the 24 vertices"},
      {"short stream", Encoded([](Mesh& m) { m.streams[1].data.resize(30); }),
       "disagrees with the vertex count"},
      {"joint outside", Encoded([](Mesh& m) { m.skin.indices[0] = 2; }), "names joint 2"},
      {"sub-mesh past the end", Encoded([](Mesh& m) { m.subMeshes[0].indexCount = 99; }),
       "runs past the end"},
      {"no positions", Encoded([](Mesh& m) { m.streams.erase(m.streams.begin()); }), "no positions"},
  };
  for (const Refused& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeMesh(c.bytes, error));
    // Checks the reason too, since a buffer refused for some other fault would otherwise pass
    // unnoticed.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(DecodeMesh(flipped, error) &&
               error.empty());  // a flipped word verifies or not, but never crashes
}

TEST(MeshFile, KeyFramesWithoutFramesOrWithShortTracksAreRefused) {
  meshfile::KeyFrames none = testing::BendKeyFrames(4);
  none.frameCount = 0;
  meshfile::KeyFrames shortTrack = testing::BendKeyFrames(4);
  // Leaves 3 rotations for 4 frames.
  shortTrack.tracks[0].rotations.pop_back();
  std::string error;
  EXPECT_FALSE(DecodeKeyFrames(EncodeKeyFrames(none), error));
  EXPECT_FALSE(DecodeKeyFrames(EncodeKeyFrames(shortTrack), error));
  // Speaks of the short track only: the string is shared, and this is read right after that second
  // decode.
  EXPECT_NE(error.find("one value a frame"), std::string::npos) << error;
  meshfile::Skeleton orphan = testing::TwoJointSkeleton();
  // Joint 1 already has joint 0 as its parent, so this also closes a loop. Parents have to stand
  // before their children, which lets a reader work out the joints in one pass.
  orphan.joints[0].parent = 1;  // a parent after its child
  EXPECT_FALSE(DecodeSkeleton(EncodeSkeleton(orphan), error));
}

TEST(MeshFile, FilesAboveTheLimitAreRefusedBeforeTheyAreRead) {
  testing::TempDir folder;
  const std::string path = folder / "huge.mesh";
  { std::ofstream(path) << "x"; }
  // One byte over the limit, the smallest size to be refused. The file must exist before it can be
  // resized, hence the single character written above, in a block of its own so that the stream is
  // closed first.
  std::filesystem::resize_file(path, kMaxFileBytes + 1);  // sparse: nothing is really written
  std::string error;
  EXPECT_FALSE(ReadMeshFile(path, error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  // A missing file has to give its own reason, distinct from the one for size.
  EXPECT_FALSE(ReadMeshFile(folder / "missing.mesh", error));
  EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
}  // namespace glimmora::meshfile
