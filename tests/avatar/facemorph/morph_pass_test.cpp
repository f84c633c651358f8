// The morph pass and the warp pass as built and driven, without drawing: slot geometry from the
// layout rule, the vertex stream's attributes, the parameters, cameras and targets.
#include <gtest/gtest.h>

#include "avatar/facemorph/defined.h"
#include "avatar/facemorph/morph_pass.h"
#include "avatar/facemorph/morph_pictures.h"
#include "avatar/facemorph/warp_pass.h"
#include "morph_fixture.h"
#include "platform/corelib/log.h"
#include "render/defaults/defined.h"
#include "render/nodes/parameter_slots.h"

namespace glimmora::avatar::facemorph {
namespace {

using namespace testing;

class MorphPassTest : public ::testing::Test {
 protected:
  // Runs before any pass is built, so that the cameras appear in the scene MorphCameras looks at.
  void SetUp() override { render::SetDefaultSceneName("glimmoraScene"); }

  // Returns a copy, so a test can keep the values from before a call and compare them afterwards.
  static std::vector<float> Attribute(const MorphPass& pass, tamrixcore::VertexAttribute attribute) {
    return pass.vtxStream->Find(attribute)->data;
  }
  static value::Value Parameter(const RenderPassBase& pass, const char* name) {
    return pass.renderNode->render->GetParameter(render::UniformSlot(name));
  }
  // A landmark list whose point 0 is the centre of a w x h picture (the rest the template face's).
  static std::vector<float> CentredLandmarks(float w, float h) {
    // Only point 0 is moved; its expected coordinates are then (0.5, 0.5) and (0, 0) whatever the
    // picture size.
    std::vector<float> landmarks = TemplateLandmarks(w, h);
    landmarks[0] = w / 2;
    landmarks[1] = h / 2;
    return landmarks;
  }
  // point is a vertex number, and the list is flat: point 129 is read from entries 258 and 259.
  static maths::vector2 At(const std::vector<float>& values, int point) {
    return {values[static_cast<std::size_t>(2 * point)], values[static_cast<std::size_t>(2 * point + 1)]};
  }
};

TEST_F(MorphPassTest, BuiltHiddenWithZeroStreamsAndTheTable) {
  MorphPass pass;
  ASSERT_TRUE(pass.renderNode);
  // A new pass has no pictures yet, so its node must stay hidden until something shows it.
  EXPECT_FALSE(pass.renderNode->IsRenderProperty(tamrixcore::RP_SHOW));
  EXPECT_EQ(pass.renderNode->GetSequence(), defined::SEQUENCE);
  // 129 landmarks and 40 border points share one vertex stream, with two numbers per vertex in
  // each attribute: 2 * 169 = 338.
  EXPECT_EQ(pass.vtxStream->GetVertexCount(), 169u);
  for (auto attribute :
       {tamrixcore::ATTRIBUTE_POSITION, tamrixcore::ATTRIBUTE_COORDNATE0, tamrixcore::ATTRIBUTE_COORDNATE1})
    EXPECT_EQ(Attribute(pass, attribute), std::vector<float>(338, 0.0f));
  EXPECT_EQ(pass.idxStream->GetIndicesType(), tamrixcore::IT_UINT16);
  const auto& table = defined::DELAUNAY_INDICE_WITH_MOUTH();
  // The stream stores 16-bit indices but hands them back as 32-bit values, so the table is widened
  // before comparing.
  EXPECT_EQ(pass.idxStream->Indices(), std::vector<std::uint32_t>(table.begin(), table.end()));
  EXPECT_EQ(pass.texSlots.at(defined::SOURCE), "TEXTURE0");
  EXPECT_EQ(pass.texSlots.at(defined::TARGET), "TEXTURE1");
  EXPECT_EQ(pass.alphaSlot, "ALPHA");
  // There is no target before SetFboSize, and asking for it gives null.
  EXPECT_FALSE(pass.GetTargetTexture());
}

TEST_F(MorphPassTest, ResetBufferLaysTheSlotOverItsPicture) {
  MorphPass pass;
  // The pictures differ in size on purpose: each slot is normalised by its own size, so both must
  // end with the same coordinates and positions.
  const tamrixcore::TexturePtr source = MakeSlotTexture(FlatPicture(480, 640, {255, 0, 0, 255}));
  const tamrixcore::TexturePtr target = MakeSlotTexture(FlatPicture(240, 320, {0, 0, 255, 255}));
  pass.ResetBuffer(defined::SOURCE, source, {480, 640}, CentredLandmarks(480, 640));
  pass.ResetBuffer(defined::TARGET, target, {240, 320}, CentredLandmarks(240, 320));
  struct Case {
    int slot;
    tamrixcore::VertexAttribute attribute;
    const char* parameter;
    tamrixcore::TexturePtr texture;
  };
  for (const Case& c : {Case{defined::SOURCE, tamrixcore::ATTRIBUTE_COORDNATE0, "TEXTURE0", source},
                        Case{defined::TARGET, tamrixcore::ATTRIBUTE_COORDNATE1, "TEXTURE1", target}}) {
    SCOPED_TRACE(c.parameter);
    // texCoords and points are the pass's own copies for each slot. Only the coordinates go to the
    // vertex stream here; positions are written by Update, which needs both slots.
    const std::vector<float>& uv = pass.texCoords.at(c.slot);
    const std::vector<float>& position = pass.points.at(c.slot);
    ASSERT_EQ(uv.size(), 338u);
    ASSERT_EQ(position.size(), 338u);
    // (w / 2, h / 2) -> (0.5, 0.5) and (0, 0); border 129 (0, 0) -> (0, 0) and (-1, -1); 168 (w, h)
    // -> (1, 1) and (1, 1).
    EXPECT_EQ(At(uv, 0), maths::vector2(0.5f, 0.5f));
    EXPECT_EQ(At(position, 0), maths::vector2(0, 0));
    EXPECT_EQ(At(uv, 129), maths::vector2(0, 0));
    EXPECT_EQ(At(position, 129), maths::vector2(-1, -1));
    EXPECT_EQ(At(uv, 168), maths::vector2(1, 1));
    EXPECT_EQ(At(position, 168), maths::vector2(1, 1));
    // Each slot has a coordinate attribute and a texture parameter of its own, so filling the
    // target must not overwrite the source's.
    EXPECT_EQ(Attribute(pass, c.attribute), uv);
    EXPECT_EQ(Parameter(pass, c.parameter), value::Value(c.texture));
    EXPECT_EQ(pass.texs.at(c.slot), c.texture);
  }
  // The range runs over all 169 vertices, so no vertex is left out of the changed part.
  EXPECT_EQ(pass.vtxStream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 169}));
}

TEST_F(MorphPassTest, UpdateWritesTheSourceTheTargetOrTheMix) {
  MorphPass pass;
  // The texture is 4 x 4 while the size passed below is 480 x 640: the geometry follows the size
  // argument and not the texture.
  const tamrixcore::TexturePtr texture = MakeSlotTexture(FlatPicture(4, 4, {1, 2, 3, 255}));
  const std::vector<float> source = TemplateLandmarks(480, 640);
  std::vector<float> target = source;
  for (float& v : target) v += 24.0f;  // 0.1 of the width, 0.075 of the height in device units
  pass.ResetBuffer(defined::SOURCE, texture, {480, 640}, source);
  pass.ResetBuffer(defined::TARGET, texture, {480, 640}, target);
  // Alpha goes up and then down again, so a mix made from the previous output instead of the two
  // stored lists would fail.
  for (float alpha : {0.0f, 1.0f, 0.5f, 0.25f}) {
    SCOPED_TRACE(alpha);
    pass.Update(alpha);
    EXPECT_EQ(Parameter(pass, "ALPHA"), value::Num(alpha));
    const std::vector<float> written = Attribute(pass, tamrixcore::ATTRIBUTE_POSITION);
    const std::vector<float>& s = pass.points.at(defined::SOURCE);
    const std::vector<float>& t = pass.points.at(defined::TARGET);
    // At both ends the stored list must come out exactly, without the rounding a mix could bring.
    if (alpha == 0.0f) {
      EXPECT_EQ(written, s);
    }
    if (alpha == 1.0f) {
      EXPECT_EQ(written, t);
    }
    // Landmark 0 moves by (0.1, 0.075) in device units from the source to the target.
    const maths::vector2 expected = At(s, 0) + alpha * maths::vector2(0.1f, 0.075f);
    // At alpha 0.25 the point has moved by (0.025, 0.01875).
    EXPECT_NEAR(At(written, 0).x, expected.x, 1e-5f);
    EXPECT_NEAR(At(written, 0).y, expected.y, 1e-5f);
    // Border points are the same in both slots.
    EXPECT_EQ(At(written, 150), At(s, 150));
  }
}

TEST_F(MorphPassTest, AShortListKeepsTheSlotsAttributeAndParameter) {
  MorphPass pass;
  const tamrixcore::TexturePtr first = MakeSlotTexture(FlatPicture(4, 4, {9, 9, 9, 255}));
  const tamrixcore::TexturePtr second = MakeSlotTexture(FlatPicture(4, 4, {7, 7, 7, 255}));
  pass.ResetBuffer(defined::SOURCE, first, {480, 640}, TemplateLandmarks(480, 640));
  pass.ResetBuffer(defined::TARGET, first, {480, 640}, TemplateLandmarks(480, 640));
  // Fills the position attribute while both slots are complete, which gives the later comparison
  // something to keep.
  pass.Update(0.5f);
  const std::vector<float> coordinates = Attribute(pass, tamrixcore::ATTRIBUTE_COORDNATE0);
  const std::vector<float> positions = Attribute(pass, tamrixcore::ATTRIBUTE_POSITION);

  std::vector<float> shortList = TemplateLandmarks(720, 960);
  // 257 numbers are one too few for the point layout, so no geometry can be made from them.
  shortList.pop_back();
  pass.ResetBuffer(defined::SOURCE, second, {720, 960}, shortList);
  // The slot's own records do change, the texture to the new one and the points to an empty list,
  // while the attribute and the parameter that are drawn keep the old picture.
  EXPECT_EQ(pass.texs.at(defined::SOURCE), second);
  EXPECT_TRUE(pass.points.at(defined::SOURCE).empty());
  EXPECT_EQ(Attribute(pass, tamrixcore::ATTRIBUTE_COORDNATE0), coordinates);
  EXPECT_EQ(Parameter(pass, "TEXTURE0"), value::Value(first));
  // With one slot empty there is nothing to mix: ALPHA is still written, but the positions stay
  // those of alpha 0.5.
  pass.Update(0.75f);
  EXPECT_EQ(Parameter(pass, "ALPHA"), value::Num(0.75f));
  EXPECT_EQ(Attribute(pass, tamrixcore::ATTRIBUTE_POSITION), positions);
}

TEST_F(MorphPassTest, SetFboSizeReplacesTheCameraAndTarget) {
  const int before = MorphCameras();
  corelib::LogCapture log;
  MorphPass pass;
  pass.SetFboSize({480, 640});
  const tamrixcore::TexturePtr first = pass.GetTargetTexture();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetSize(), maths::vector2(480, 640));
  // A second size makes a new camera and target and drops the old camera; without that the count
  // would grow with every call.
  pass.SetFboSize({240, 320});
  EXPECT_EQ(log.Count("SetFboSize"), 2u);
  EXPECT_EQ(MorphCameras(), before + 1);
  ASSERT_TRUE(pass.morphCamera);
  EXPECT_EQ(pass.morphCamera->GetSequence(), defined::SEQUENCE);
  // The morph camera does not use a fixed resolution, unlike the cameras of the warp pass.
  EXPECT_FALSE(pass.morphCamera->camera->isFixedResolution());
  // The target is cleared to transparent black.
  EXPECT_EQ(pass.morphCamera->camera->GetClearColor(), maths::Color(0, 0, 0, 0));
  EXPECT_EQ(pass.morphCamera->GetAttachedRenderTarget(), pass.rt);
  EXPECT_NE(pass.GetTargetTexture(), first);
  EXPECT_EQ(pass.GetTargetTexture()->GetSize(), maths::vector2(240, 320));

  // The node is held here because the pass lets go of it on release, and its state is asked for
  // afterwards.
  const tamrixcore::NodePtr node = pass.renderNode->node;
  pass.ReleaseResource();
  EXPECT_EQ(MorphCameras(), before);
  EXPECT_TRUE(node->isReleased());
  EXPECT_TRUE(pass.texSlots.empty());
  EXPECT_TRUE(pass.alphaSlot.empty());
  pass.SetShow(true);  // no node: nothing
  // A second release must pass without a node or camera to release.
  pass.ReleaseResource();
}

TEST_F(MorphPassTest, WarpResetBuildsTwoSlotOutputsOfTheSourceSize) {
  const int before = MorphCameras();
  WarpPass pass;
  pass.SetShow(true);  // no filter yet: nothing
  EXPECT_TRUE(pass.filters.empty());
  // For the warp pass a size alone creates no camera; the cameras come with Reset, which takes its
  // size from the source picture.
  pass.SetFboSize({100, 100});
  EXPECT_EQ(MorphCameras(), before);
  // The source is 720 x 960 and the target 480 x 640, so an output that took the target's size
  // would show up below.
  pass.ResetBuffer(defined::SOURCE, MakeSlotTexture(FlatPicture(720, 960, {255, 0, 0, 255})), {720, 960},
                   TemplateLandmarks(720, 960));
  pass.ResetBuffer(defined::TARGET, MakeSlotTexture(FlatPicture(480, 640, {0, 255, 0, 255})), {480, 640},
                   TemplateLandmarks(480, 640));
  // The second round repeats Reset on a pass already built: the old outputs are replaced, so the
  // count stays at two more than before.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    pass.Reset();
    EXPECT_EQ(MorphCameras(), before + 2);
    EXPECT_EQ(pass.morph->Size(), maths::vector2(720, 960));
    for (int slot : {defined::SOURCE, defined::TARGET}) {
      ASSERT_TRUE(pass.GetWarpTexture(slot));
      EXPECT_EQ(pass.GetWarpTexture(slot)->GetSize(), maths::vector2(720, 960));
      // The camera and the filter node of a slot carry the same sequence, which differs from the
      // other slot's and from the morph pass's own.
      EXPECT_EQ(pass.seqCams.at(slot)->GetSequence(), defined::SEQUENCE + slot);
      EXPECT_TRUE(pass.seqCams.at(slot)->camera->isFixedResolution());
      const WarpFilter& filter = *pass.filters.at(slot);
      EXPECT_EQ(filter.renderNode->GetSequence(), defined::SEQUENCE + slot);
      EXPECT_TRUE(filter.renderNode->IsRenderProperty(tamrixcore::RP_SHOW));
      // Before the first Update both filters hold the identity, so the pictures are not warped
      // yet.
      EXPECT_EQ(filter.renderNode->render->GetParameter(render::UniformSlot("HOMOGRAPHYMAT")),
                value::Value(maths::Matrix33(1.0f)));
      EXPECT_EQ(filter.renderNode->render->GetParameter(render::UniformSlot("TEXTURE0")),
                value::Value(pass.texs.at(slot)));
      // The target's filter gets 720 and 960 as well, the size of the outputs and not of its own
      // picture.
      EXPECT_EQ(filter.renderNode->render->GetParameter(render::UniformSlot("WIDTH")), value::Num(720));
      EXPECT_EQ(filter.renderNode->render->GetParameter(render::UniformSlot("HEIGHT")), value::Num(960));
    }
  }
  // 0 and 3 are not slots; asking for them gives null and is no error.
  EXPECT_FALSE(pass.GetWarpTexture(0));
  EXPECT_FALSE(pass.GetWarpTexture(3));
  // The target list is handed over in pixels of the source-sized outputs: at alpha 1 the target's
  // warped points are the target landmarks scaled by 1.5.
  pass.Update(1.0f);
  const std::vector<float> target = TemplateLandmarks(480, 640);
  const std::vector<float> warped = pass.GetWarppedLandmarks(defined::TARGET);
  ASSERT_EQ(warped.size(), 258u);
  // 720 / 480 and 960 / 640 are both 1.5, so one factor serves x and y. At alpha 1 the inverse
  // matrix is close to the identity, which leaves only the scaling visible.
  for (std::size_t i = 0; i < warped.size(); ++i) EXPECT_NEAR(warped[i], target[i] * 1.5f, 0.01f) << i;
  // The source is warped by the forward part-way matrix and the target by the inverse one;
  // swapped, the two faces would not meet at the shape between.
  EXPECT_EQ(pass.filters.at(defined::SOURCE)
                ->renderNode->render->GetParameter(render::UniformSlot("HOMOGRAPHYMAT")),
            value::Value(pass.morph->GetInterHomographyMat()));
  EXPECT_EQ(pass.filters.at(defined::TARGET)
                ->renderNode->render->GetParameter(render::UniformSlot("HOMOGRAPHYMAT")),
            value::Value(pass.morph->GetInverseInterHomographyMat()));

  pass.ReleaseResource();
  EXPECT_EQ(MorphCameras(), before);
  EXPECT_TRUE(pass.filters.empty());
  EXPECT_FALSE(pass.morph);
}

TEST_F(MorphPassTest, WarpFilterQuad) {
  WarpFilter filter;
  // Four corners in order around the quad, each with the coordinate (position + 1) / 2, so (-1, 1)
  // reads the picture at (0, 1) and y is not flipped.
  EXPECT_EQ(filter.vtxStream->Find(tamrixcore::ATTRIBUTE_POSITION)->data,
            (std::vector<float>{1, 1, -1, 1, -1, -1, 1, -1}));
  EXPECT_EQ(filter.vtxStream->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data,
            (std::vector<float>{1, 1, 0, 1, 0, 0, 1, 0}));
  // Read as a strip, 0, 1, 3, 2 gives the triangles 0-1-3 and 1-3-2, which cover the quad; going
  // around in the order 0, 1, 2, 3 would not.
  EXPECT_EQ(filter.idxStream->Indices(), (std::vector<std::uint32_t>{0, 1, 3, 2}));
  EXPECT_FALSE(filter.renderNode->IsRenderProperty(tamrixcore::RP_SHOW));
  // An absent matrix and a null texture are both accepted, and the matrix parameter stays unset
  // rather than becoming an identity.
  filter.SetHomoGraphyMatrix(std::nullopt);
  filter.SetTexture(nullptr);
  EXPECT_TRUE(filter.renderNode->render->GetParameter(render::UniformSlot("HOMOGRAPHYMAT")).isAbsent());
  const tamrixcore::NodePtr node = filter.renderNode->node;
  filter.Clear();
  EXPECT_TRUE(node->isReleased());
  // After Clear there is no node left, so showing the filter and clearing it again must both do
  // nothing.
  filter.SetShow(true);
  filter.Clear();
}

}  // namespace
}  // namespace glimmora::avatar::facemorph
