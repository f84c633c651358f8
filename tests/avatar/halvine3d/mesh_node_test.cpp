// The avatar mesh node on the fixture quads (tools/authoring/avatar_package.py): uniforms applied at
// resource creation, texture descriptions and mip levels from separate files, and the expression
// record driving blend shapes or morph channels by name. The deformed vertices are predicted from
// the quad, the targets' offsets and the weights: base + w * offset for a blend shape, and for a
// morph channel the in-between shape at its value.
#include "avatar/halvine3d/model/mesh_node.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "avatar/emoji/emoji_data.h"
#include "avatar/halvine3d/emoji_value.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "value/table.h"

namespace glimmora::avatar::halvine3d {
namespace {

namespace fs = std::filesystem;
constexpr const char* kMaterial = "comm:documents/material/flatcolor.material";

// The name is appended as plain text, so a name ending in a slash, such as "shapes/", yields a
// folder prefix that a file name can be joined to directly.
std::string Fixture(const std::string& name) {
  return std::string(GLIMMORA_TEST_DATA) + "/avatar/pkg/top/" + name;
}

// The fixture quad's corners (avatar_package.py QUAD).
const maths::vector3 kQuad[4] = {
    {-0.1f, 0.9f, 0.0f}, {0.1f, 0.9f, 0.0f}, {-0.1f, 1.1f, 0.0f}, {0.1f, 1.1f, 0.0f}};

// Builds the record UpdateExpression accepts: the weights go into an EmojiData and are wrapped by
// EmojiValue. A bare number or a plain table is not taken for such a record, as the blend shape
// test below checks.
value::Value Weights(std::map<std::string, float, std::less<>> weights) {
  emoji::EmojiData data;
  data.weights_dict = std::move(weights);
  return EmojiValue(data);
}

// A mesh node drawing the fixture quad `mesh` with a material, its resource made.
MeshNodePtr MadeNode(const std::string& mesh = "head.mesh") {
  // The mesh and material paths are set before CreateResource. The material also has to be there
  // before a test pushes textures, because PushTextureMetadata returns false on a node without
  // one.
  auto node = std::make_shared<MeshNode>();
  node->SetKeepSource(true);
  node->SetMeshPath(Fixture(mesh), tamrixcore::MU_DYNAMIC);
  node->SetMaterialPath(kMaterial);
  // EXPECT rather than ASSERT, since the fatal gtest macros return without a value and so cannot
  // be used in a function that returns a node. After a failure here the node is still handed to
  // the test.
  EXPECT_TRUE(node->CreateResource());
  return node;
}

// Every vertex of the node's stream moved from the quad by `offset`.
void ExpectMovedBy(const MeshNode& node, maths::vector3 offset, const std::string& label) {
  // The fatal checks below leave this helper alone, not the calling test, which goes on to its
  // next statement. They guard the dereference and the indexing up to vertex 3.
  const auto positions = node.GetVertexStream()->GetVertexData();
  ASSERT_TRUE(positions) << label;
  ASSERT_EQ(positions->size(), 4u) << label;
  for (std::size_t i = 0; i < 4; ++i)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR((*positions)[i][k], kQuad[i][k] + offset[k], 1e-5f) << label << " vertex " << i;
}

// SetupUniforms records slot and value pairs on the node, and CreateResource writes them to the
// render entity in the order recorded. The test reads the render entity before and after that call
// to tell recording from applying.
TEST(MeshNodeTest, UniformsReachTheRenderOnlyWhenItsResourceIsMadeInTheirOrder) {
  auto node = std::make_shared<MeshNode>();
  node->SetMeshPath(Fixture("head.mesh"));
  EXPECT_EQ(node->render->GetVertexUsage(), tamrixcore::MU_STATIC) << "static unless told";
  corelib::LogCapture log;
  node->SetMaterialPath(kMaterial);
  EXPECT_TRUE(log.Contains(std::string("SET MAT PATH ") + kMaterial));
  ASSERT_TRUE(node->material);
  // The node's own material handle and the one its render entity holds at index 1 have to be the
  // same object, otherwise textures pushed through the node would land on a material that is not
  // drawn.
  EXPECT_EQ(node->material, node->render->GetMaterial(1));

  node->SetupUniforms(40, value::Num(1));
  node->SetupUniforms(41, value::Value());  // no value: sets nothing
  node->SetupUniforms(40, value::Num(2));
  EXPECT_TRUE(node->render->GetParameter(40).isAbsent()) << "recorded only";
  EXPECT_TRUE(node->CreateResource());
  EXPECT_EQ(log.Count("CREATE RESOURCE"), 1u);
  EXPECT_EQ(node->render->GetParameter(40), value::Num(2)) << "the later pair of a slot is set last";
  EXPECT_TRUE(node->render->GetParameter(41).isAbsent());

  node->SetupUniforms(42, value::Num(3));
  EXPECT_TRUE(node->render->GetParameter(42).isAbsent()) << "until the next CreateResource";
  // Overwrites slot 40 behind the node's back. Finding 2 there again after the next CreateResource
  // shows that the whole record is replayed, not just the pair for slot 42 added since the last
  // call.
  node->render->SetParameter(40, value::Num(9));
  node->CreateResource();
  EXPECT_EQ(node->render->GetParameter(42), value::Num(3));
  EXPECT_EQ(node->render->GetParameter(40), value::Num(2)) << "every recorded pair is set again";
}

// Both push methods share one signature, so the table holds them as member pointers and one loop
// checks the two. Their descriptions are expected to differ in the mipmap flag and, when a wrap is
// passed, in the wrap.
TEST(MeshNodeTest, FileTexturesCarryTheirUsageWrapMipmapAndFilters) {
  const struct {
    const char* name;
    bool (MeshNode::*push)(int, const std::string&, std::optional<tamrixcore::TextureWrap>);
    std::optional<tamrixcore::TextureWrap> wrap;
    bool mipmap;
    tamrixcore::TextureWrap wrapped;
  } cases[] = {
      {"plain", &MeshNode::PushTextureMetadata, std::nullopt, false, tamrixcore::TW_REPEAT},
      {"plain, clamped", &MeshNode::PushTextureMetadata, tamrixcore::TW_CLAMP_TO_EDGE, false,
       tamrixcore::TW_CLAMP_TO_EDGE},
      {"mipmapped", &MeshNode::PushTextureMetadataUsingMipmap, std::nullopt, true, tamrixcore::TW_REPEAT},
  };
  for (const auto& c : cases) {
    MeshNodePtr node = MadeNode();
    // Default arguments do not apply through a member pointer, so the wrap is passed explicitly
    // even when it is nullopt. An empty wrap has to come out as TW_REPEAT on both axes.
    EXPECT_TRUE(((*node).*c.push)(3, Fixture("skin.png"), c.wrap)) << c.name;
    const tamrixcore::TexturePtr texture = node->material->GetTexture(3);
    ASSERT_TRUE(texture) << c.name;
    ASSERT_FALSE(texture->Metadata().empty());
    // The metadata list holds base pointers, so the cast also proves that the last entry describes
    // a file. The emptiness check before it is needed because back() on an empty list is
    // undefined.
    const auto* file = dynamic_cast<const tamrixcore::TextureFileMetadata*>(texture->Metadata().back().get());
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(file->Kind, tamrixcore::TT_TEXTURE2D) << c.name;
    EXPECT_EQ(file->Usage, tamrixcore::TU_STATIC) << c.name;
    EXPECT_EQ(file->Format, tamrixcore::PF_AUTO) << c.name;
    EXPECT_EQ(file->Anisotropy, 1) << c.name;
    EXPECT_EQ(file->Mipmap, c.mipmap) << c.name;
    EXPECT_EQ(file->WrapS, c.wrapped) << c.name;
    EXPECT_EQ(file->WrapT, c.wrapped) << c.name;
    EXPECT_EQ(file->MagFilter, tamrixcore::TF_LINEAR) << c.name;
    // The mipmap minification filter is expected in the cases without mipmaps too: the filter does
    // not follow the Mipmap flag.
    EXPECT_EQ(file->MinFilter, tamrixcore::TF_LINEAR_MIPMAP_LINEAR) << c.name;
    EXPECT_EQ(texture->GetSize(), maths::vector2(4.0f)) << c.name;
  }
  // A node that never got a material path has no material to hold the texture. The push must
  // report this with false and a logged error instead of dereferencing a null material.
  auto bare = std::make_shared<MeshNode>();
  corelib::LogCapture log;
  EXPECT_FALSE(bare->PushTextureMetadata(3, Fixture("skin.png")));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "comes before the mesh node's material"));
}

TEST(MeshNodeTest, MipLevelsFromSeparateFilesBuildOneTexture) {
  MeshNodePtr node = MadeNode();
  corelib::LogCapture log;
  const std::string files[] = {Fixture("skin.png"), Fixture("skin_1.png"), Fixture("skin_2.png")};
  for (int level = 0; level < 3; ++level)
    EXPECT_TRUE(node->PushTextureMetadataWithMipmap(2, files[level], level));
  // The total of three together with one line for each file shows that a push logs exactly once.
  // The file names do not contain one another, so the counts stay separate.
  EXPECT_EQ(log.Count("ADD TEXTURE 2 "), 3u);
  for (const std::string& file : files) EXPECT_EQ(log.Count("ADD TEXTURE 2 " + file), 1u) << file;
  const tamrixcore::TexturePtr texture = node->material->GetTexture(2);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetSize(), maths::vector2(4.0f)) << "level 0 is the texture";
  EXPECT_TRUE(texture->GetMipmap());
  const struct {
    int level;
    float side;
    std::uint8_t red, green, blue;
  } levels[] = {{1, 2.0f, 0, 200, 0}, {2, 1.0f, 0, 0, 200}};
  // A level's side is the base side halved once per level: 4 gives 2 at level 1 and 1 at level 2.
  // With four bytes to a pixel that makes 2 * 2 * 4 = 16 and 1 * 1 * 4 = 4 bytes. The distinct
  // colours show which file filled which level.
  for (const auto& l : levels) {
    EXPECT_EQ(texture->GetFaceSize(tamrixcore::TT_TEXTURE2D, l.level), maths::vector2(l.side)) << l.level;
    const auto& pixels = texture->GetFacePixels(tamrixcore::TT_TEXTURE2D, l.level);
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(l.side * l.side * 4)) << l.level;
    EXPECT_EQ(pixels[0], l.red) << l.level;
    EXPECT_EQ(pixels[1], l.green) << l.level;
    EXPECT_EQ(pixels[2], l.blue) << l.level;
  }
  // A level whose image is not the level's size is refused; the texture keeps what it had.
  EXPECT_TRUE(node->PushTextureMetadataWithMipmap(2, Fixture("skin_2.png"), 1));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "is not the size of that level"));
  EXPECT_EQ(texture->GetFaceSize(tamrixcore::TT_TEXTURE2D, 1), maths::vector2(2.0f));
  EXPECT_EQ(node->material->GetTexture(2), texture);
}

TEST(MeshNodeTest, BlendShapeWeightsAreLookedUpByNameAndMissingOnesCountAsZero) {
  MeshNodePtr node = MadeNode();
  // The folder is joined to each name with ".mesh" added, hence its trailing slash. The order of
  // the names fixes the order of the weight list: smile is entry 0 and blink entry 1.
  ASSERT_TRUE(node->AttachBlendshape(Fixture("shapes/"), {"smile", "blink"}));
  EXPECT_EQ(node->blendshape->GetTargets(),
            (std::vector<std::string>{Fixture("shapes/smile.mesh"), Fixture("shapes/blink.mesh")}));
  // smile moves the quad by (0, 0.1, 0), blink by (0, 0, 0.2).
  const struct {
    std::map<std::string, float, std::less<>> weights;
    std::vector<double> list;
    maths::vector3 offset;
  } cases[] = {
      {{{"blink", 0.5f}}, {0.0, 0.5}, {0.0f, 0.0f, 0.1f}},
      {{{"smile", 1.0f}, {"blink", 0.25f}, {"other", 1.0f}}, {1.0, 0.25}, {0.0f, 0.1f, 0.05f}},
      {{}, {0.0, 0.0}, {0.0f, 0.0f, 0.0f}},
  };
  // In the second case smile at 1 gives (0, 0.1, 0) and blink at 0.25 gives 0.25 * 0.2 = 0.05
  // along z, while "other" has no target and drops out. The empty map comes last so that weights
  // left over from the case before would show.
  for (const auto& c : cases) {
    node->UpdateExpression(Weights(c.weights));
    EXPECT_EQ(node->blendshape->GetBlendShapeWeights(), c.list);
    ExpectMovedBy(*node, c.offset, "blend shapes");
  }
  // A nonzero weight is set first, so that weights left alone can be told from weights reset to
  // zero.
  node->UpdateExpression(Weights({{"smile", 0.5f}}));
  // Not an expression record: the weights stay.
  for (const value::Value& notARecord : {value::Value(), value::Num(3), value::Value(value::Table::Make())}) {
    node->UpdateExpression(notARecord);
    EXPECT_EQ(node->blendshape->GetBlendShapeWeights(), (std::vector<double>{0.5, 0.0}));
  }
}

// A morph configuration over the model file `model`, one group of the given channels.
value::Value MorphConfig(const std::string& model, value::Values channels) {
  // The nesting is morpher, a list of clips, then modellist, a list of models with path and group,
  // then the groups with their channels. The gid of 7 is deliberately not a position, so a lookup
  // that used it as an index would show up in the maps.
  value::TablePtr group = value::Table::Make();
  group->rawset("gid", value::Num(7));
  group->rawset("name", value::Value("eye"));
  value::TablePtr list = value::Table::Make();
  for (value::Value& channel : channels) list->push(std::move(channel));
  group->rawset("channels", value::Value(list));
  value::TablePtr groups = value::Table::Make();
  groups->push(value::Value(group));
  value::TablePtr modelTable = value::Table::Make();
  modelTable->rawset("path", value::Value(model));
  modelTable->rawset("group", value::Value(groups));
  value::TablePtr models = value::Table::Make();
  models->push(value::Value(modelTable));
  value::TablePtr clip = value::Table::Make();
  clip->rawset("modellist", value::Value(models));
  value::TablePtr clips = value::Table::Make();
  clips->push(value::Value(clip));
  value::TablePtr config = value::Table::Make();
  config->rawset("morpher", value::Value(clips));
  return value::Value(config);
}

value::Value List(std::initializer_list<value::Value> items) {
  value::TablePtr t = value::Table::Make();
  for (const value::Value& v : items) t->push(v);
  return value::Value(t);
}

// A nil list is left out of the table altogether, which is how a test describes a channel that has
// no normals or no weights.
value::Value Channel(std::int64_t cid, const std::string& name, value::Value position, value::Value normal,
                     value::Value weights) {
  value::TablePtr channel = value::Table::Make();
  channel->rawset("cid", value::Num(static_cast<double>(cid)));
  channel->rawset("name", value::Value(name));
  if (!position.isNil()) channel->rawset("position", position);
  if (!normal.isNil()) channel->rawset("normal", normal);
  if (!weights.isNil()) channel->rawset("weights", weights);
  return value::Value(channel);
}

class MorphNodeTest : public ::testing::Test {
 protected:
  MorphNodeTest() {
    // A model of our own beside the fixture's meshes: "half" is the smile (0, 0.1, 0), "full" the
    // eye closing (0.3, 0, 0).
    fs::copy(fs::path(GLIMMORA_TEST_DATA) / "avatar/pkg/top", dir_.path() / "pkg",
             fs::copy_options::recursive);
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before a test attaches the model. Its target paths are relative to the copied
    // folder.
    std::ofstream(dir_.path() / "pkg/inbetween.morph")
        << R"({"targets": {"half": "shapes/smile.mesh", "full": "eye_close.mesh"}})";
  }
  // The trailing slash matters: the model path is expected to be this string followed directly by
  // the file name from the configuration.
  std::string Folder() const { return (dir_.path() / "pkg").string() + "/"; }
  glimmora::testing::TempDir dir_;
};

TEST_F(MorphNodeTest, AChannelWithUnequalTargetListsIsSkippedAndGetsNoWeight) {
  MeshNodePtr node = MadeNode("eye.mesh");
  corelib::LogCapture log;
  // eyeWide has two positions, two weights and one normal; eyeSquint has one position, one weight
  // and no normals. Both fail on the normals alone, and AttachMorpher still returns true because a
  // skipped channel does not stop the others.
  const value::Value config = MorphConfig(
      "eye.morph", {Channel(3, "eyeBlink", List({"close"}), List({"close"}), List({value::Num(1)})),
                    Channel(4, "eyeWide", List({"close", "close"}), List({"close"}),
                            List({value::Num(0.5), value::Num(1)})),
                    Channel(5, "eyeSquint", List({"close"}), value::Value(), List({value::Num(1)}))});
  EXPECT_TRUE(node->AttachMorpher(Folder(), config));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "size not equal 2 fail == 2"));
  EXPECT_TRUE(log.Contains(corelib::LogLevel::Error, "size not equal 1 fail == 1"));
  // The maps hold zero-based positions in the morph, not the cid of 3 or the gid of 7 from the
  // configuration. A skipped channel takes no entry, so a weight sent under its name finds nothing
  // to drive.
  EXPECT_EQ(node->channelMap, (std::map<std::string, std::int64_t>{{"eyeBlink", 0}}));
  EXPECT_EQ(node->groupMap, (std::map<std::string, std::int64_t>{{"eyeBlink", 0}}));
  EXPECT_EQ(node->morph->GetNumberOfChannel(0), 1);
  EXPECT_EQ(node->morph->GetChannelName(0, 0), "eyeBlink");

  node->UpdateExpression(Weights({{"eyeBlink", 0.5f}, {"eyeWide", 1.0f}, {"eyeSquint", 1.0f}}));
  EXPECT_EQ(node->morph->GetChannelPercents(0, 0), 0.5);
  // Closing the eye moves the quad by 0.3 along x, so half the weight gives 0.15. A contribution
  // from either skipped channel would push it further.
  ExpectMovedBy(*node, {0.15f, 0.0f, 0.0f}, "half closed");
  node->UpdateExpression(value::Value());
  EXPECT_EQ(node->morph->GetChannelPercents(0, 0), 0.5) << "no record leaves the weights";
}

TEST_F(MorphNodeTest, AChannelPassesThroughItsInBetweenTargetsByWeight) {
  MeshNodePtr node = MadeNode("eye.mesh");
  // The targets are listed with full before half, against the order of their weights. The expected
  // path still runs through half first, so it is the weights that order the shapes, not the list.
  ASSERT_TRUE(node->AttachMorpher(
      Folder(),
      MorphConfig("inbetween.morph", {Channel(1, "blink", List({"full", "half"}), List({"full", "half"}),
                                              List({value::Num(1), value::Num(0.5)}))})));
  EXPECT_EQ(node->morph->GetModelPath(), Folder() + "inbetween.morph");
  // half is whole at 0.5, full at 1: from the rest to half, then from half to full.
  const struct {
    float value;
    maths::vector3 offset;
  } cases[] = {
      {0.0f, {0.0f, 0.0f, 0.0f}},    {0.25f, {0.0f, 0.05f, 0.0f}}, {0.5f, {0.0f, 0.1f, 0.0f}},
      {0.75f, {0.15f, 0.05f, 0.0f}}, {1.0f, {0.3f, 0.0f, 0.0f}},
  };
  // At 0.25 the quad is midway from rest to half, 0.5 * 0.1 = 0.05 along y. At 0.75 it is midway
  // from half to full, so x is 0.5 * 0.3 = 0.15 and y has fallen back to 0.05.
  for (const auto& c : cases) {
    node->UpdateExpression(Weights({{"blink", c.value}}));
    ExpectMovedBy(*node, c.offset, "blink " + std::to_string(c.value));
  }
}

TEST_F(MorphNodeTest, ANodeWithBothComponentsIsDrivenThroughItsBlendShapesOnly) {
  MeshNodePtr node = MadeNode("eye.mesh");
  ASSERT_TRUE(node->AttachBlendshape(Folder() + "shapes/", {"smile"}));
  ASSERT_TRUE(node->AttachMorpher(
      Folder(), MorphConfig("eye.morph", {Channel(3, "eyeBlink", List({"close"}), List({"close"}),
                                                  List({value::Num(1)}))})));
  // Both names carry full weight. Were the morph driven as well, its channel would read 1 and the
  // quad would also move by 0.3 along x.
  node->UpdateExpression(Weights({{"smile", 1.0f}, {"eyeBlink", 1.0f}}));
  EXPECT_EQ(node->blendshape->GetBlendShapeWeights(), std::vector<double>{1.0});
  EXPECT_EQ(node->morph->GetChannelPercents(0, 0), 0.0);
  ExpectMovedBy(*node, {0.0f, 0.1f, 0.0f}, "blend shapes only");
}

}  // namespace
}  // namespace glimmora::avatar::halvine3d
