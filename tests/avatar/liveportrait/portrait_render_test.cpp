// The portrait renderer and the wrinkle renderer without drawing: the output target and its camera,
// the mesh's parameters and vertex data, the wrinkle switch, the warp's positions and cameras, and
// what Clear destroys.
#include <gtest/gtest.h>

#include "avatar/liveportrait/defined.h"
#include "avatar/liveportrait/portrait_render.h"
#include "avatar/liveportrait/wrinkle_renderer.h"
#include "portrait_fixture.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::avatar::liveportrait {
namespace {

using testing::NodesNamed;
using testing::SceneNodes;

// Drives the portrait and wrinkle renderers through their calls and reads back the resulting scene
// nodes, shader parameters and vertex streams instead of pixels. For the portrait, SetParams
// builds a hidden mesh node and Update then moves it and shows it; SetFboSize separately makes the
// camera and its texture. EnableWrinkle stores its factors for the next build and, when switched
// on, creates the wrinkle renderer, whose cameras appear at the first WarpImage. The tests share
// the current runtime's scene, so they count nodes by name or against an earlier count to see what
// a rebuild or Clear removed.
value::Value Parameter(const render::RenderNode& node, std::string_view name) {
  return node.render->GetParameter(render::UniformSlot(name));
}

// The shader parameters hold two anchors in one array, and the order matters for equality: the
// centre goes first, the forehead or mouth corner second.
value::Value Pair(const maths::vector3& a, const maths::vector3& b) {
  maths::vector3array pair;
  pair.PushBack(a);
  pair.PushBack(b);
  return value::Value(std::move(pair));
}

// The six points all differ, so a swapped side or a pair in the wrong order cannot compare equal
// by accident.
const PortraitAnchors kAnchors{{360, 480, 10}, {360, 200, 12}, {250, 500, 5},
                               {300, 700, 2},  {470, 500, 5},  {420, 700, 2}};

class PortraitRenderer : public ::testing::Test {
 protected:
  // The fatal assertion returns from this helper alone, not from the calling test. A test that
  // goes on to dereference the mesh node after a failed build has to check it itself.
  void Build(portraitRender& render, float width = 720, float height = 960) {
    const testing::SquareMesh mesh = testing::Square(width, height);
    ASSERT_TRUE(
        render.SetParams(testing::Photo(static_cast<int>(width), static_cast<int>(height), {90, 90, 90}, {}),
                         mesh.points, mesh.texCoords, mesh.flags, kAnchors, mesh.triangles));
  }
  // One coordinate for each of the 169 mesh points. They all sit at the image's centre because
  // these tests look at nodes and textures, not at where the map lands.
  std::vector<maths::vector2> Coords() const {
    return std::vector<maths::vector2>(169, maths::vector2(0.5f));
  }
  tamrixcore::TexturePtr Flat(testing::Rgb colour) const { return testing::Picture(8, 8, colour, {}); }

  runtime::Runtime& rt_ = runtime::Current();
};

TEST_F(PortraitRenderer, SetFboSizeTwiceKeepsOnlyTheSecondCameraAndTexture) {
  portraitRender render(rt_);
  EXPECT_FALSE(render.GetPortraitTex()) << "before SetFboSize";
  render.SetFboSize({480, 640});
  const tamrixcore::TexturePtr first = render.GetPortraitTex();
  ASSERT_TRUE(first);
  EXPECT_EQ(NodesNamed("LivePortraitCamera"), 1u);
  render.SetFboSize({300, 200});
  EXPECT_EQ(NodesNamed("LivePortraitCamera"), 1u) << "the first camera is destroyed";
  ASSERT_TRUE(render.GetPortraitTex());
  // A new size means a new texture, so a caller that keeps the result of GetPortraitTex must fetch
  // it again after SetFboSize.
  EXPECT_NE(render.GetPortraitTex(), first);
  EXPECT_EQ(render.GetPortraitTex()->GetSize(), maths::vector2(300, 200));
  const auto target = render.portraitCamera->GetAttachedRenderTarget();
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->HasDepthStencil());
  EXPECT_EQ(target->GetViewport(), maths::vector4(0, 0, 300, 200));
  EXPECT_EQ(target->GetSwapTag(), tamrixcore::ST_SWAP_UNIQUE);
  EXPECT_EQ(render.portraitCamera->GetSequence(), defined::SEQUENCE);
  render.Clear();
  EXPECT_EQ(NodesNamed("LivePortraitCamera"), 0u);
}

TEST_F(PortraitRenderer, SetParamsBuildsTheMeshWithTheCreationParameters) {
  portraitRender render(rt_);
  // The factors are given before the build and must reach the node's parameters below, even with
  // wrinkles off and no textures supplied.
  render.EnableWrinkle(false, {}, nullptr, nullptr, nullptr, nullptr, 0.25, 0.75);
  Build(render);
  ASSERT_TRUE(render.renderNode);
  const render::RenderNode& node = *render.renderNode;
  EXPECT_EQ(render.size, maths::vector2(720, 960));
  EXPECT_EQ(Parameter(node, "TEXTURE_DIFFUSE"), value::Value(render.tex));
  // Maps photo pixels to clip space, with the offsets in the last vector: x = 720 gives 2 * 720 /
  // 720 - 1 = 1 and x = 0 gives -1, likewise for y over 960. Depth is scaled by -2/2000, so z =
  // 1000 lands on -1.
  const maths::Matrix44 projection(maths::vector4(2.0f / 720, 0, 0, 0), maths::vector4(0, 2.0f / 960, 0, 0),
                                   maths::vector4(0, 0, -2.0f / 2000, 0), maths::vector4(-1, -1, 0, 1));
  EXPECT_EQ(Parameter(node, "PROJECTION"), value::Value(projection));
  EXPECT_EQ(Parameter(node, "MODELVIEW"), value::Value(maths::Matrix44(1.0f)));
  EXPECT_EQ(Parameter(node, "ORIGIN_FOREHEAD_CENTER"), Pair(kAnchors.headCenter, kAnchors.foreheadCenter));
  EXPECT_EQ(Parameter(node, "ORIGIN_LMOUTH_CORNER"), Pair(kAnchors.lfaceCenter, kAnchors.lmouthCorner));
  EXPECT_EQ(Parameter(node, "ORIGIN_RMOUTH_CORNER"), Pair(kAnchors.rfaceCenter, kAnchors.rmouthCorner));
  EXPECT_EQ(Parameter(node, "ENABLE_WRINKLE"), value::Value(maths::vector1{0}));
  EXPECT_EQ(Parameter(node, "FOREHEAD_FACTOR"), value::Value(maths::vector1{0.25f}));
  EXPECT_EQ(Parameter(node, "DECREE_FACTOR"), value::Value(maths::vector1{0.75f}));
  // Until Update has run there are no current anchors, and the parameters are absent rather than
  // filled with the origin values.
  for (const char* current : {"CUR_FOREHEAD_CENTER", "CUR_LMOUTH_CORNER", "CUR_RMOUTH_CORNER"})
    EXPECT_TRUE(Parameter(node, current).isAbsent()) << current << " waits for the first Update";
  EXPECT_EQ(node.GetSequence(), defined::SEQUENCE);
  // The mesh is built hidden, so a portrait without its first pose is not shown.
  EXPECT_FALSE(node.IsRenderProperty(tamrixcore::RP_SHOW));
  // Vertex data: position, texture coordinate and flag per vertex; 16-bit indices in the given order.
  const auto& attributes = render.vtxStream->Attributes();
  ASSERT_EQ(attributes.size(), 3u);
  EXPECT_EQ(attributes[0].attribute, tamrixcore::ATTRIBUTE_POSITION);
  EXPECT_EQ(attributes[0].components, 3);
  EXPECT_EQ(attributes[1].attribute, tamrixcore::ATTRIBUTE_COORDNATE0);
  EXPECT_EQ(attributes[1].components, 2);
  EXPECT_EQ(attributes[2].attribute, tamrixcore::ATTRIBUTE_COLOR0);
  // The single colour component carries the vertex flag that decides whether the model-view
  // applies to the vertex.
  EXPECT_EQ(attributes[2].components, 1);
  EXPECT_EQ(attributes[0].data, (std::vector<float>{0, 0, 0, 720, 0, 0, 720, 960, 0, 0, 960, 0}));
  EXPECT_EQ(attributes[2].data, (std::vector<float>{1, 1, 1, 1}));
  EXPECT_EQ(render.idxStream->GetIndicesType(), tamrixcore::IT_UINT16);
  // Two triangles share the diagonal from corner 0 to corner 2 and together cover the photo's
  // rectangle.
  EXPECT_EQ(render.idxStream->Indices(), (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
}

TEST_F(PortraitRenderer, UpdateRewritesThePositionsInPlaceAndShowsTheMesh) {
  portraitRender render(rt_);
  Build(render);
  // Kept to prove that Update writes into the existing vertex data: the checks below read the new
  // positions through this same pointer.
  const auto stream = render.vtxStream;
  const std::vector<maths::vector3> moved = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}};
  const PortraitAnchors current{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}, {6, 6, 6}};
  const maths::Matrix44 modelview = glm::translate(maths::Matrix44(1.0f), {3, -2, 1});
  render.Update(12.5, moved, current, modelview);
  EXPECT_EQ(render.vtxStream, stream) << "the same vertex data";
  EXPECT_EQ(stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data,
            (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  // Texture coordinates stay as SetParams wrote them. The photo remains pinned to its vertices
  // while the positions move, which is what deforms the picture.
  EXPECT_EQ(stream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data,
            (std::vector<float>{0, 0, 1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 4}));
  const render::RenderNode& node = *render.renderNode;
  EXPECT_EQ(Parameter(node, "CUR_FOREHEAD_CENTER"), Pair(current.headCenter, current.foreheadCenter));
  EXPECT_EQ(Parameter(node, "CUR_LMOUTH_CORNER"), Pair(current.lfaceCenter, current.lmouthCorner));
  EXPECT_EQ(Parameter(node, "CUR_RMOUTH_CORNER"), Pair(current.rfaceCenter, current.rmouthCorner));
  EXPECT_EQ(Parameter(node, "MODELVIEW"), value::Value(modelview));
  // Update must leave the origin anchors alone; they keep the rest pose beside the current one.
  EXPECT_EQ(Parameter(node, "ORIGIN_FOREHEAD_CENTER"), Pair(kAnchors.headCenter, kAnchors.foreheadCenter));
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_SHOW));
  // Reset hides the node but does not destroy it, so SetShow can bring the same mesh back without
  // another SetParams.
  render.Reset();
  EXPECT_FALSE(node.IsRenderProperty(tamrixcore::RP_SHOW));
  render.SetShow(true);
  EXPECT_TRUE(node.IsRenderProperty(tamrixcore::RP_SHOW));
}

TEST_F(PortraitRenderer, ARebuildReplacesTheMeshNode) {
  portraitRender render(rt_);
  Build(render);
  const auto first = render.renderNode;
  // There is no Clear between the two builds: SetParams itself has to take the old node out of the
  // scene, or two meshes would be counted below.
  Build(render, 100, 200);
  EXPECT_NE(render.renderNode, first);
  EXPECT_EQ(NodesNamed("LivePortraitMesh"), 1u);
  EXPECT_EQ(render.size, maths::vector2(100, 200));
  render.Clear();
  EXPECT_EQ(NodesNamed("LivePortraitMesh"), 0u);
}

TEST_F(PortraitRenderer, RefusesMeshesItCannotDraw) {
  // A 16-bit index reaches 0 to 65535, which is 65,536 vertices, so 65,537 is the first count
  // refused. The other two rows shorten one list each, so neither check can stand in for the
  // other.
  struct Case {
    const char* what;
    std::size_t points, coords, flags;
  } cases[] = {{"more than 65,536 vertices", 65537, 65537, 65537},
               {"fewer coordinates", 4, 3, 4},
               {"fewer flags", 4, 4, 2}};
  for (const Case& c : cases) {
    portraitRender render(rt_);
    EXPECT_FALSE(render.SetParams(testing::Photo(4, 4, {0, 0, 0}, {}), std::vector<maths::vector3>(c.points),
                                  std::vector<maths::vector2>(c.coords), std::vector<float>(c.flags),
                                  kAnchors, {}))
        << c.what;
    // A refusal leaves no half-built node behind.
    EXPECT_FALSE(render.renderNode) << c.what;
  }
  portraitRender render(rt_);
  // The largest accepted mesh also has an empty triangle list, so having no triangles is no reason
  // to refuse.
  EXPECT_TRUE(render.SetParams(testing::Photo(4, 4, {0, 0, 0}, {}), std::vector<maths::vector3>(65536),
                               std::vector<maths::vector2>(65536), std::vector<float>(65536), kAnchors, {}))
      << "65,536 vertices are what 16-bit indices address";
  render.Clear();
}

TEST_F(PortraitRenderer, WithWrinklesOffNoWrinkleRendererExistsAndTheWrinkleTexturesStayUnset) {
  portraitRender render(rt_);
  // Real textures are passed with the switch off, so it is the switch and not a missing texture
  // that keeps the wrinkle renderer from being made.
  render.EnableWrinkle(false, Coords(), Flat({128, 128, 128}), Flat({255, 0, 0}), Flat({0, 255, 0}),
                       Flat({0, 0, 255}), 0.5, 0.5);
  EXPECT_FALSE(render.wrinkle);
  Build(render);
  // Both lists have the accepted lengths, 212 and 46, so nothing happens here because there is no
  // wrinkle renderer. The call must cope with that, since the caller does not have to know the
  // switch.
  render.UpdateWrinkleTexture(std::vector<float>(212, 10.0f), std::vector<float>(46, 10.0f));
  EXPECT_EQ(NodesNamed("LivePortraitWrinkle"), 0u);
  for (const char* slot :
       {"TEXTURE_WRINKLE", "TEXTURE_FOREHEAD_MASK", "TEXTURE_LDECREE_MASK", "TEXTURE_RDECREE_MASK"})
    EXPECT_TRUE(Parameter(*render.renderNode, slot).isAbsent()) << slot;
  EXPECT_EQ(Parameter(*render.renderNode, "ENABLE_WRINKLE"), value::Value(maths::vector1{0}));
  render.Clear();
}

TEST_F(PortraitRenderer, TheFirstRendererThatSwitchesWrinklesOnIsKept) {
  portraitRender render(rt_);
  const tamrixcore::TexturePtr forehead = Flat({255, 0, 0});
  render.EnableWrinkle(true, Coords(), Flat({128, 128, 128}), forehead, Flat({0, 255, 0}), Flat({0, 0, 255}),
                       0.5, 0.5);
  const auto first = render.wrinkle;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->sequence, defined::SEQUENCE);
  // The four warp nodes get consecutive numbers just below the portrait's own, SEQUENCE - 1 to
  // SEQUENCE - 4, so none shares a sequence with the portrait or with another warp.
  for (std::size_t i = 0; i < first->wrinkle_nodes.size(); ++i)
    EXPECT_EQ(first->wrinkle_nodes[i]->GetSequence(), defined::SEQUENCE - static_cast<int>(i + 1));
  // The second call differs in every texture and both factors. The new factors are taken over, but
  // the renderer and its first textures stay, so new wrinkle textures do not take effect this way.
  render.EnableWrinkle(true, Coords(), Flat({1, 1, 1}), Flat({2, 2, 2}), Flat({3, 3, 3}), Flat({4, 4, 4}),
                       0.1, 0.9);
  EXPECT_EQ(render.wrinkle, first);
  EXPECT_EQ(first->GetWrinkleTex(2), forehead);
  EXPECT_EQ(render.foreheadFactor, 0.1);
  EXPECT_EQ(render.decreeFactor, 0.9);
  // Four nodes and not eight: the second call did not build another set beside the first.
  EXPECT_EQ(NodesNamed("LivePortraitWrinkleWarp"), 4u);
  render.EnableWrinkle(false, {}, nullptr, nullptr, nullptr, nullptr, 0, 0);
  EXPECT_EQ(render.wrinkle, first) << "switching off keeps it too";
  render.Clear();
  EXPECT_EQ(NodesNamed("LivePortraitWrinkle"), 0u);
}

TEST_F(PortraitRenderer, ClearBeforeABuildDestroysOnlyTheCameraAndBeforeSetFboSizeNothing) {
  // The baseline is whatever the scene already holds, so the test compares differences and does
  // not assume an empty scene.
  const std::size_t before = SceneNodes();
  {
    portraitRender render(rt_);
    render.Clear();
    EXPECT_EQ(SceneNodes(), before);
  }
  portraitRender render(rt_);
  render.SetFboSize({64, 64});
  // SetFboSize adds exactly one node, the camera.
  EXPECT_EQ(SceneNodes(), before + 1);
  render.Clear();
  EXPECT_EQ(SceneNodes(), before);
  EXPECT_FALSE(render.GetPortraitTex());
  // A second Clear must be harmless: the camera is already gone and the node count must not drop
  // below the baseline.
  render.Clear();
  EXPECT_EQ(SceneNodes(), before);
}

TEST_F(PortraitRenderer, GenerateTextureMakesAWritableClampedTextureOfThePixels) {
  // No photo gives no texture, so callers must be ready for a null result.
  EXPECT_FALSE(portraitRender::_GenerateTexture(nullptr));
  const tamrixcore::TexturePtr texture =
      portraitRender::_GenerateTexture(testing::Photo(6, 3, {10, 20, 30}, {}));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->GetSize(), maths::vector2(6, 3));
  EXPECT_EQ(texture->GetWrap(), std::make_pair(tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE));
  EXPECT_EQ(texture->GetFilter(), std::make_pair(tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR));
  // Four bytes per pixel with no row padding: 6 * 3 * 4 = 72. The checks on bytes 0 and 2 then
  // show that red comes first and blue third.
  ASSERT_EQ(texture->Pixels().size(), 6u * 3 * 4);
  EXPECT_EQ(texture->Pixels()[0], 10);
  EXPECT_EQ(texture->Pixels()[2], 30);
}

TEST(WrinkleWarpPositions, NormaliseThePhotosPointsWithoutFlippingY) {
  const testing::TemplateFace face = testing::ReadTemplateFace();
  ASSERT_EQ(face.points.size(), 169u);
  std::vector<float> landmarks, forehead;
  for (int i = 0; i < 106; ++i) landmarks.insert(landmarks.end(), {face.points[i].x, face.points[i].y});
  for (int i = 106; i < 129; ++i) forehead.insert(forehead.end(), {face.points[i].x, face.points[i].y});
  // Round numbers to follow by hand: 2 * 250 / 500 - 1 = 0 and 2 * 200 / 800 - 1 = -0.5. A flipped
  // y would give +0.5.
  landmarks[0] = 250;  // landmark 0 at (250, 200)
  landmarks[1] = 200;
  const std::vector<maths::vector2> positions = WarpPositions({500, 800}, landmarks, forehead);
  ASSERT_EQ(positions.size(), 169u);
  // Border points 129, 139, 158 and 168 are the photo's four corners and must land exactly on the
  // clip corners, so the warped map reaches the frame.
  const struct {
    int point;
    maths::vector2 position;
  } cases[] = {{0, {0, -0.5f}}, {129, {-1, -1}}, {168, {1, 1}}, {139, {-1, 1}}, {158, {1, -1}}};
  for (const auto& c : cases) {
    EXPECT_NEAR(positions[c.point].x, c.position.x, 1e-6) << "point " << c.point;
    EXPECT_NEAR(positions[c.point].y, c.position.y, 1e-6) << "point " << c.point;
  }
  // A forehead point: its own pixel position normalised.
  EXPECT_NEAR(positions[110].x, 2 * face.points[110].x / 500 - 1, 1e-6);
  EXPECT_NEAR(positions[110].y, 2 * face.points[110].y / 800 - 1, 1e-6);
  // 210 numbers are one landmark short and 48 one forehead point too many. Either mismatch gives
  // an empty result, not a partial mesh.
  EXPECT_TRUE(WarpPositions({500, 800}, std::vector<float>(210), forehead).empty());
  EXPECT_TRUE(WarpPositions({500, 800}, landmarks, std::vector<float>(48)).empty());
}

class WrinkleRendererScene : public ::testing::Test {
 protected:
  // The renderer is returned as a temporary, which C++17 and later construct directly in the
  // test's variable, so it is neither copied nor moved and has one owner to call Clear.
  WrinkleRenderer Make() {
    return WrinkleRenderer(rt_, std::vector<maths::vector2>(169, maths::vector2(0.5f)), textures_);
  }
  runtime::Runtime& rt_ = runtime::Current();
  // The order fixes the numbering: GetWrinkleTex counts from 1, so number i is textures_[i - 1],
  // and the forehead mask is number 2.
  WrinkleTextures textures_{testing::Picture(4, 4, {128, 128, 128}, {}),
                            testing::Picture(4, 4, {255, 0, 0}, {}), testing::Picture(4, 4, {0, 255, 0}, {}),
                            testing::Picture(4, 4, {0, 0, 255}, {})};
};

TEST_F(WrinkleRendererScene, GetWrinkleTexAnswersTheSourceBeforeAWarpAndTheWarpedCopyAfter) {
  WrinkleRenderer wrinkle = Make();
  EXPECT_EQ(NodesNamed("LivePortraitWrinkleCamera"), 0u) << "no cameras before a warp";
  // Zero, the first number past the end and a negative one all give null.
  for (int i : {0, 5, -1}) EXPECT_FALSE(wrinkle.GetWrinkleTex(i)) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(wrinkle.GetWrinkleTex(i), textures_[i - 1]) << i;
  wrinkle.SetRenderSequence(-3000);
  // The sequence was set before any camera existed, so WarpImage has to apply the stored value to
  // the cameras it makes: -3001 to -3004.
  wrinkle.WarpImage({500, 800}, std::vector<float>(212, 100.0f), std::vector<float>(46, 50.0f));
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    const tamrixcore::TexturePtr warped = wrinkle.GetWrinkleTex(i);
    ASSERT_TRUE(warped);
    EXPECT_NE(warped, textures_[i - 1]);
    // The warped copy has the photo's size, not that of its 4 x 4 source, so it can be sampled
    // with the photo's own coordinates.
    EXPECT_EQ(warped->GetSize(), maths::vector2(500, 800));
    EXPECT_EQ(wrinkle.render_cams[i - 1]->GetSequence(), -3000 - i);
    EXPECT_FALSE(wrinkle.render_cams[i - 1]->GetAttachedRenderTarget()->HasDepthStencil());
    EXPECT_TRUE(wrinkle.wrinkle_nodes[i - 1]->IsRenderProperty(tamrixcore::RP_SHOW));
  }
  EXPECT_FALSE(wrinkle.GetWrinkleTex(5));
  wrinkle.Clear();
}

TEST_F(WrinkleRendererScene, ASecondWarpLeavesExactlyFourCameras) {
  WrinkleRenderer wrinkle = Make();
  wrinkle.WarpImage({500, 800}, std::vector<float>(212, 100.0f), std::vector<float>(46, 50.0f));
  const tamrixcore::TexturePtr first = wrinkle.GetWrinkleTex(1);
  EXPECT_EQ(NodesNamed("LivePortraitWrinkleCamera"), 4u);
  // A second photo of another size replaces the cameras and their textures; without removing the
  // old four, the count below would be eight.
  wrinkle.WarpImage({300, 400}, std::vector<float>(212, 10.0f), std::vector<float>(46, 5.0f));
  EXPECT_EQ(NodesNamed("LivePortraitWrinkleCamera"), 4u);
  EXPECT_NE(wrinkle.GetWrinkleTex(1), first);
  EXPECT_EQ(wrinkle.GetWrinkleTex(1)->GetSize(), maths::vector2(300, 400));
  // A sequence set after the warp reaches its cameras.
  wrinkle.SetRenderSequence(-100);
  // The stored sequence must also be passed on to existing cameras, so SetRenderSequence works on
  // either side of WarpImage.
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(wrinkle.render_cams[i - 1]->GetSequence(), -100 - i);
  wrinkle.Clear();
  EXPECT_EQ(NodesNamed("LivePortraitWrinkle"), 0u);
  // Clear drops the sources along with the warped copies, so the getter does not fall back to the
  // unwarped textures as it does before a first warp.
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(wrinkle.GetWrinkleTex(i)) << "forgotten " << i;
}

}  // namespace
}  // namespace glimmora::avatar::liveportrait
