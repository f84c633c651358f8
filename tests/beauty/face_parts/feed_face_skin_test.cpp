// Skin patches and part renders: the mask-to-image matrix, the skin anchors, the skin and parse
// renders' parameters and the CPU segmentation's hand-over.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_parts/feed_face_part_renders.h"
#include "beauty/face_parts/feed_face_skin_behavior.h"
#include "beauty/face_parts/mask_to_image.h"
#include "core/members/member_register.h"
#include "engine/scene/layer_names.h"
#include "face_part_fixture.h"
#include "platform/tamrixcore/texture_entity.h"

namespace glimmora::beauty {
namespace {

using testing::FaceLandmarks;
using testing::kDetectHeight;
using testing::kDetectWidth;
using testing::kPi;
using testing::PartRig;
using G = vision::GPUSegmentComponent;

void ExpectNear(maths::vector2 actual, maths::vector2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// The mask runs from (0, 0) at its top left to (1, 1) at its bottom right with y down, while the
// result is a fraction of the image with y up, hence the subtractions from image.y. For the first
// rectangle the pivot (40, 20) / (80, 40) = (0.5, 0.5) goes to (140 / 720, 1060 / 1280).
TEST(MaskToImage, CornersGoToTheRectangleAndThePivotStaysPutUnderAnyRoll) {
  const maths::vector2 image(720, 1280);
  struct Case {
    FacePartRect rect;
  };
  const FacePartRect rects[] = {
      {{100, 200}, {80, 40}, {40, 20}, 0.0f},
      {{10, 900}, {300, 120}, {0, 120}, 0.0f},
      {{100, 200}, {80, 40}, {10, 30}, 0.7f},
      {{400, 50}, {60, 90}, {60, 0}, -2.0f},
  };
  for (const FacePartRect& r : rects) {
    const maths::Matrix33 m = MaskToImageMatrix(r, image);
    const std::string what = std::to_string(r.roll) + " at " + std::to_string(r.position.x);
    ExpectNear(MaskToImage(m, r.pivot / r.size),
               {(r.position.x + r.pivot.x) / image.x, (image.y - r.position.y - r.pivot.y) / image.y}, what);
    // A roll moves the corners but leaves the pivot where it is, so only the level rectangles are
    // held to their plain corners.
    if (r.roll != 0.0f) continue;
    ExpectNear(MaskToImage(m, {0, 0}), {r.position.x / image.x, (image.y - r.position.y) / image.y}, what);
    ExpectNear(MaskToImage(m, {1, 1}),
               {(r.position.x + r.size.x) / image.x, (image.y - r.position.y - r.size.y) / image.y}, what);
  }
  // A quarter turn (y up, counter-clockwise) about the pivot: the top-left corner, (-px, +py) from
  // the pivot with y up, turns to (-py, -px).
  const FacePartRect turned{{100, 200}, {80, 40}, {10, 30}, kPi / 2};
  const maths::Matrix33 m = MaskToImageMatrix(turned, image);
  // The pivot is at (110, 1050) with y up. The corner starts at (-10, +30) from it and turns to
  // (-30, -10), so it lands at (80, 1040), which is (80 / 720, 1040 / 1280).
  ExpectNear(MaskToImage(m, {0, 0}), {(100 + 10 - 30) / image.x, (image.y - 200 - 30 - 10) / image.y},
             "quarter turn");
  // The three rows are what the shader multiplies with (u, v, 1).
  EXPECT_EQ(MatrixRow(m, 2), maths::vector3(m[0][2], m[1][2], m[2][2]));
}

// Puts the skin behaviour on the rig's node. The base is built first, so recognition, node and
// sticker are there when the constructor's body uses them. The image is a bare texture: the tests
// compare only which texture is handed on.
struct SkinRig : PartRig {
  tamrixcore::TexturePtr image = std::make_shared<tamrixcore::TextureEntity>();
  std::shared_ptr<FeedFaceSkinBehavior> skin;
  explicit SkinRig(int part) : PartRig({1, 2}, part) {
    recognition->SetTexture(image);
    skin = testing::LoadOn<FeedFaceSkinBehavior>(kFeedFaceSkinBehaviorPath, node);
    skin->SetSkin(sticker);
  }
};

// The first anchor is worked out from the face's landmarks: for the mouth it is the mean of two,
// for the brow and the full face one landmark mirrored through another, 2 a - b. The head part has
// no anchors, so none may be sent for it.
TEST(FeedFaceSkin, HandsTheMaskImageMatrixAnchorsAndSizes) {
  struct Case {
    int part;
    bool anchored;
    maths::vector2 first;  // anchor 1
  };
  const std::vector<maths::vector2> p = FaceLandmarks(1);
  const Case cases[] = {
      {G::cvGPU_Mask_Mouth, true, p[85] * 0.5f + p[82] * 0.5f},
      {G::cvGPU_Mask_Left_Brow, true, p[35] * 2.0f - p[65]},
      {G::cvGPU_Mask_FullFace, true, p[36] * 2.0f - p[66]},
      {G::cvGPU_Mask_Head, false, {}},
  };
  for (const Case& c : cases) {
    // A new rig for each case starts without parameters. A shared one would keep the anchors of an
    // earlier part, and the nil check for the head would fail.
    SkinRig rig(c.part);
    rig.skin->RenderOrder = 4;
    rig.skin->Update(0.0);
    EXPECT_EQ(rig.Parameter("_FgTex"), value::Value(rig.segment->GetMask())) << c.part;
    EXPECT_EQ(rig.Parameter("_BgTex").asHandle(), rig.image) << c.part;
    EXPECT_EQ(rig.ParameterAs<maths::vector2>("_BgSize"), maths::vector2(kDetectWidth, kDetectHeight));
    EXPECT_EQ(rig.Number("_AlphaAdjust"), 4.0f);
    EXPECT_EQ(rig.render->GetRenderOrder(), 4);
    const maths::vector3 row3 = rig.ParameterAs<maths::vector3>("_MatFgToBg3");
    EXPECT_NE(row3.x, -12345.0f) << "the matrix is sent for every part";
    if (!c.anchored) {
      EXPECT_TRUE(rig.Parameter("_BgAnchor1").isNil()) << c.part;
      continue;
    }
    ExpectNear(rig.ParameterAs<maths::vector2>("_BgAnchor1"), c.first, std::to_string(c.part));
    EXPECT_FALSE(rig.Parameter("_BgAnchor4").isNil());
  }
}

TEST(FeedFaceSkin, TheMatrixRowsMapTheMouthsCornersOntoItsBox) {
  SkinRig rig(G::cvGPU_Mask_Mouth);
  rig.skin->Update(0.0);
  // Puts the three rows back into a matrix. It is indexed by column first, so row r and column c
  // go to m[c][r], and the parameter names count from 1. Written as m[r][c] it would be transposed
  // and the offset would end up in the bottom row.
  maths::Matrix33 m(1.0f);
  for (int r = 0; r < 3; ++r) {
    const maths::vector3 row = rig.ParameterAs<maths::vector3>("_MatFgToBg" + std::to_string(r + 1));
    for (int c = 0; c < 3; ++c) m[c][r] = row[c];
  }
  // The mouth of face 1: (160, 380) to (240, 420), level.
  ExpectNear(MaskToImage(m, {0, 0}), {160 / kDetectWidth, (kDetectHeight - 380) / kDetectHeight}, "top left");
  ExpectNear(MaskToImage(m, {1, 1}), {240 / kDetectWidth, (kDetectHeight - 420) / kDetectHeight},
             "bottom right");
}

TEST(FeedFaceSkin, MembersAreStoredAndShownInOrder) {
  SkinRig rig(G::cvGPU_Mask_Mouth);
  const value::Value self(std::static_pointer_cast<value::Table>(rig.skin));
  const value::TablePtr members = rig.skin->get("__members").asTable();
  ASSERT_TRUE(members);
  std::vector<std::string> names;
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(*members->at(i).asString());
  EXPECT_EQ(names,
            (std::vector<std::string>{"skin", "Render Order", "FaceID", "Expand/Shrink", "Feathering"}));
  EXPECT_EQ(core::GetTypeInfomation(self, "skin").asTable()->get("tag"), value::Value("none"));
  EXPECT_TRUE(core::SetScriptValue(self, "FaceID", value::Int(2)));
  EXPECT_TRUE(core::SetScriptValue(self, "Feathering", value::Num(0.5)));
  EXPECT_EQ(rig.skin->GetFaceID(), 2);
  EXPECT_EQ(rig.skin->GetFeathering(), 0.5);
  EXPECT_EQ(core::GetScriptValue(self, "skin").asHandle(), rig.sticker);
  const value::TablePtr renderMembers =
      testing::LoadOn<FeedFaceParseRender>(kFeedFaceParseRenderPath, rig.node)->get("__members").asTable();
  ASSERT_TRUE(renderMembers);
  EXPECT_EQ(renderMembers->length(), 1);
  EXPECT_EQ(renderMembers->at(1), value::Value("render"));
}

// Face 3 is not among the rig's faces 1 and 2. Update still copies the face, feathering and
// contour values to the segmentation, so these three arrive although the mask is not sent to the
// render.
TEST(FeedFaceSkin, WithoutLandmarksOnlyTheSegmentationIsSet) {
  SkinRig rig(G::cvGPU_Mask_Mouth);
  rig.skin->FaceID = 3;
  rig.skin->feathering = 0.75;
  rig.skin->MaskContourVal = 0.5;
  rig.skin->Update(0.0);
  EXPECT_EQ(rig.segment->FaceID, 3);
  EXPECT_EQ(rig.segment->Feathering, 0.75);
  EXPECT_EQ(rig.segment->MaskContourVal, 0.5);
  EXPECT_TRUE(rig.Parameter("_FgTex").isNil());
}

TEST(FeedFaceSkin, TheSkinTakesTheNodesLayer) {
  SkinRig rig(G::cvGPU_Mask_Mouth);
  rig.node->SetLayer(engine::LayerMask::NameToLayer("Layer3"));
  rig.skin->Update(0.0);
  EXPECT_EQ(rig.sticker->Layer(), engine::LayerMask::NameToLayer("Layer3"));
}

std::shared_ptr<vision::SegmentComponent> AddCpuSegment(PartRig& rig) {
  auto cpu =
      std::dynamic_pointer_cast<vision::SegmentComponent>(rig.node->CreateComponent(vision::CT_SEGMENT));
  cpu->Awake();
  return cpu;
}

// Builds a script list, the form in which rectangles and squares are handed over: {100, 200}
// becomes a table with 100 at index 1 and 200 at index 2.
value::Value Numbers(std::initializer_list<double> numbers) {
  value::Values values;
  for (double n : numbers) values.push_back(value::Num(n));
  return value::Value(value::Table::List(values));
}

// Data flows both ways here. The face number goes from the skin to the CPU segmentation, while the
// CPU segmentation's mask and rectangle go to the GPU one, and the same mask reaches the render as
// _FgTex.
TEST(FeedFaceSkin, ACpuSegmentationHandsOverItsRectangleMaskAndTakesTheFace) {
  SkinRig rig(G::cvGPU_Mask_Mouth);
  auto cpu = AddCpuSegment(rig);
  cpu->SetData("mlOther", value::Int(1));  // fed, but without a rectangle
  auto handed = std::make_shared<tamrixcore::TextureEntity>();
  cpu->SetMask(handed);
  rig.skin->FaceID = 2;
  rig.skin->Update(0.0);
  EXPECT_EQ(cpu->FaceID, 2);
  EXPECT_EQ(rig.segment->GetMask(), handed);
  // GetData answers with a table that holds the value under the same name again, hence the second
  // look-up. As the CPU side has no rectangle, zeros stand in its place and not nil.
  const value::TablePtr size = rig.segment->GetData("mlRectSize").asTable()->rawget("mlRectSize").asTable();
  const value::TablePtr position =
      rig.segment->GetData("mlRectPosition").asTable()->rawget("mlRectPosition").asTable();
  EXPECT_EQ(*size->at(1).asNumber(), 0.0);
  EXPECT_EQ(*size->at(2).asNumber(), 0.0);
  EXPECT_EQ(*position->at(1).asNumber(), 0.0);
  EXPECT_EQ(rig.Parameter("_FgTex").asHandle(), handed);
}

// Both sides are divided by the detection width of 720: 360 / 720 = 0.5 and 180 / 720 = 0.25.
// Dividing the height by 1280 would give about 0.14 and lose the part's aspect. The pivot is a
// fraction of the part, here its middle.
TEST(FeedFaceParseRender, SendsThePartsSizeOverTheDetectionWidthAndItsRelativePivot) {
  PartRig rig({1}, G::cvGPU_Mask_Mouth);
  auto cpu = AddCpuSegment(rig);
  cpu->SetData("mlRectPosition", Numbers({100, 200}));
  cpu->SetData("mlRectSize", Numbers({360, 180}));
  auto parse = testing::LoadOn<FeedFaceParseRender>(kFeedFaceParseRenderPath, rig.node);
  parse->SetRenderComponent(rig.render);
  parse->Update(0.0);
  EXPECT_EQ(rig.ParameterAs<maths::vector2>("_FgRatio"), maths::vector2(0.5f, 0.25f));
  EXPECT_EQ(rig.ParameterAs<maths::vector2>("_FgPivot"), maths::vector2(0.5f, 0.5f));
  EXPECT_FALSE(rig.Parameter("_FgTex").isNil());
  EXPECT_EQ(rig.render->GetRenderOrder(), 0) << "no render order";

  // Without the CPU segmentation's rectangle the part has no size: the pivot stays at its corner.
  PartRig empty({1}, G::cvGPU_Mask_Mouth);
  AddCpuSegment(empty)->SetData("mlOther", value::Int(1));
  auto other = testing::LoadOn<FeedFaceParseRender>(kFeedFaceParseRenderPath, empty.node);
  other->SetRenderComponent(empty.render);
  other->Update(0.0);
  EXPECT_EQ(empty.ParameterAs<maths::vector2>("_FgRatio"), maths::vector2(0.0f, 0.0f));
  // A size of zero must give a pivot of zero. A plain 0 / 0 would be NaN, which equals nothing and
  // would fail this check.
  EXPECT_EQ(empty.ParameterAs<maths::vector2>("_FgPivot"), maths::vector2(0.0f, 0.0f));
}

// Three squares send none; four or five send the first four, and the fifth is left out. The part's
// rectangle and pivot go out in detection pixels, the squares as fractions of the detection size.
TEST(FeedFaceSkinRender, SendsTheRectangleAndTheFirstFourSkinSquaresWhenThereAreFour) {
  struct Case {
    int squares;
    bool sent;
  };
  for (const Case& c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
    PartRig rig({1}, G::cvGPU_Mask_Mouth);
    rig.recognition->SetTexture(std::make_shared<tamrixcore::TextureEntity>());
    value::Values squares;
    for (int i = 0; i < c.squares; ++i) squares.push_back(Numbers({72.0 * i, 128.0, 36.0, 64.0}));
    rig.segment->SetFaceSkins(value::Value(value::Table::List(squares)));
    auto skinRender = testing::LoadOn<FeedFaceSkinRender>(kFeedFaceSkinRenderPath, rig.node);
    skinRender->SetRenderComponent(rig.render);
    skinRender->Update(0.0);
    EXPECT_EQ(rig.ParameterAs<maths::vector4>("_FgRect"), maths::vector4(160, 380, 80, 40)) << c.squares;
    ExpectNear(rig.ParameterAs<maths::vector2>("_FgPivot"), {40, 20}, "pivot");
    EXPECT_EQ(rig.ParameterAs<maths::vector2>("_VideoSize"), maths::vector2(kDetectWidth, kDetectHeight));
    EXPECT_EQ(rig.Number("_Roll"), 0.0f);
    EXPECT_EQ(!rig.Parameter("_SkinRect1").isNil(), c.sent) << c.squares;
    EXPECT_TRUE(rig.Parameter("_SkinRect5").isNil());
    if (c.sent) {
      // Square 4 has i = 3, so x is 72 * 3 = 216 and the result is (216 / 720, 128 / 1280, 36 /
      // 720, 64 / 1280).
      EXPECT_EQ(rig.ParameterAs<maths::vector4>("_SkinRect4"), maths::vector4(0.3f, 0.1f, 0.05f, 0.05f));
    }
  }
}

}  // namespace
}  // namespace glimmora::beauty
