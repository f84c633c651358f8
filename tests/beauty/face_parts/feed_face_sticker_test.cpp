// The face-part sticker: its blend-mode table, members, size and anchor rules, the layer rule and
// what anything missing leaves done.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "beauty/face_parts/blend_modes.h"
#include "beauty/face_parts/feed_face_sticker_behavior.h"
#include "core/members/member_register.h"
#include "core/types/choice_types.h"
#include "engine/scene/layer_names.h"
#include "face_part_fixture.h"
#include "platform/corelib/file_system.h"
#include "platform/tamrixcore/transform_component.h"
#include "testing/runtime_per_test.h"

namespace glimmora::beauty {
namespace {

using tamrixcore::BlendFunction;
using testing::kDetectHeight;
using testing::kDetectWidth;
using testing::PartRig;

// Loads the behaviour on the rig's node and gives it the rig's sticker to draw through. A failed
// load is returned as null and not dereferenced here, so a test can report it with ASSERT_TRUE.
std::shared_ptr<FeedFaceStickerBehavior> Sticker(PartRig& rig) {
  auto sticker = testing::LoadOn<FeedFaceStickerBehavior>(kFeedFaceStickerBehaviorPath, rig.node);
  if (sticker) sticker->SetRender(rig.sticker);
  return sticker;
}

TEST(BlendModeValues, RowsCarryTheirFactorsShaderNumberAndImage) {
  struct Case {
    std::int64_t value;
    BlendFunction source, destination;
    int shader;
    std::string_view lut;
  };
  // A mode's value is not its shader number: 2 goes to shader 1 and 26 to shader 7. Modes 1 and 21
  // share shader 21 and the same factors, and are told apart by their images, darken.png and
  // div.png.
  const Case cases[] = {
      {0, tamrixcore::BL_SRC_ALPHA, tamrixcore::BL_ONE_MINUS_SRC_ALPHA, 0, "white.png"},
      {2, tamrixcore::BL_DST_COLOR, tamrixcore::BL_ZERO, 1, "white.png"},
      {7, tamrixcore::BL_ONE, tamrixcore::BL_ONE_MINUS_SRC_COLOR, 2, "white.png"},
      {21, tamrixcore::BL_ONE, tamrixcore::BL_ZERO, 21, "div.png"},
      {1, tamrixcore::BL_ONE, tamrixcore::BL_ZERO, 21, "darken.png"},
      {26, tamrixcore::BL_ONE, tamrixcore::BL_ZERO, 7, "white.png"},
  };
  for (const Case& c : cases) {
    const BlendModeRow& row = BlendModeRowOf(c.value);
    EXPECT_EQ(row.source, c.source) << c.value;
    EXPECT_EQ(row.destination, c.destination) << c.value;
    EXPECT_EQ(row.shader, c.shader) << c.value;
    EXPECT_EQ(row.lut, c.lut) << c.value;
  }
  int heavy = 0, lut = 0;
  for (const BlendModeRow& row : BlendModeValues()) {
    const bool named = row.name.ends_with("[heavy]");
    heavy += named;
    // With BL_ONE and BL_ZERO the shader's output replaces the target, so a heavy mode has to do
    // the whole blend in the shader. Name and factors must agree both ways: no heavy row with
    // other factors, and no row with these factors without the suffix.
    EXPECT_EQ(named, row.source == tamrixcore::BL_ONE && row.destination == tamrixcore::BL_ZERO) << row.name;
    if (row.shader == BLEND_LUT) {
      ++lut;
      EXPECT_NE(row.lut, "white.png") << row.name << " takes its colour from an image of its own";
    } else {
      EXPECT_EQ(row.lut, "white.png") << row.name;
    }
  }
  EXPECT_EQ(heavy, 24);
  EXPECT_EQ(lut, 6);
  EXPECT_EQ(BlendModeValues().back().name, "Blend[heavy]");
  // A value the choice never offers acts as "Normal".
  EXPECT_EQ(BlendModeRowOf(27).name, "Normal");
  EXPECT_EQ(BlendModeRowOf(-1).name, "Normal");
}

// The mode is set as a plain field, so only Update is at work: it finds the row and sends the
// factors and the number as floats. SetBlendMode, which loads the image, is not called. 99 is no
// mode and sends what Normal sends.
TEST(FeedFaceSticker, EachBlendModeSendsItsRowsFactorsAndNumber) {
  struct Case {
    std::int64_t mode;
    float source, destination, shader;
  };
  const Case cases[] = {
      {0, tamrixcore::BL_SRC_ALPHA, tamrixcore::BL_ONE_MINUS_SRC_ALPHA, 0},
      {2, tamrixcore::BL_DST_COLOR, tamrixcore::BL_ZERO, 1},
      {21, tamrixcore::BL_ONE, tamrixcore::BL_ZERO, 21},
      {99, tamrixcore::BL_SRC_ALPHA, tamrixcore::BL_ONE_MINUS_SRC_ALPHA, 0},
  };
  for (const Case& c : cases) {
    PartRig rig;
    auto sticker = Sticker(rig);
    ASSERT_TRUE(sticker);
    sticker->BlendMode = c.mode;
    sticker->Update(0.0);
    EXPECT_EQ(rig.Number("_BlendSrc"), c.source) << c.mode;
    EXPECT_EQ(rig.Number("_BlendDst"), c.destination) << c.mode;
    EXPECT_EQ(rig.Number("_BlendMode"), c.shader) << c.mode;
  }
}

TEST(FeedFaceSticker, TheLookUpTableLoadsWithTheModeAndAFailedLoadKeepsThePreviousOne) {
  PartRig rig;
  auto sticker = Sticker(rig);
  sticker->Update(0.0);
  EXPECT_TRUE(rig.Parameter("_LutMap").isNil()) << "no table before the first SetBlendMode";
  EXPECT_FALSE(sticker->lutMapTex);

  sticker->SetBlendMode(21);
  ASSERT_TRUE(sticker->lutMapTex);
  EXPECT_TRUE(sticker->lutMapTex->GetPath().ends_with("make_up/lut/div.png"))
      << sticker->lutMapTex->GetPath();
  EXPECT_EQ(sticker->lutMapTex->GetSize(), maths::vector2(256, 256));
  // Clamping keeps a filtered look-up at the edge of the table from mixing in texels of the
  // opposite edge, as repeating would.
  const auto [wrapS, wrapT] = sticker->lutMapTex->GetWrap();
  EXPECT_EQ(wrapS, tamrixcore::TW_CLAMP_TO_EDGE);
  EXPECT_EQ(wrapT, tamrixcore::TW_CLAMP_TO_EDGE);
  sticker->Update(0.0);
  EXPECT_EQ(rig.Parameter("_LutMap"), value::Value(sticker->lutMapTex));

  // With the common folder somewhere without the tables, the next mode's image does not load.
  const tamrixcore::TexturePtr before = sticker->lutMapTex;
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  // Moving the root of comm: makes the next load fail without touching a file. It relies on the
  // temporary folder holding no documents/make_up/lut of its own.
  files.SetRoot("comm:", std::filesystem::temp_directory_path().string());
  sticker->SetBlendMode(1);
  EXPECT_EQ(sticker->GetBlendMode(), 1);
  // The mode changes even though its image failed to load, so the sticker is now at mode 1 with
  // the table of mode 21. The failed result is not stored over the last good one.
  EXPECT_EQ(sticker->lutMapTex, before);
  EXPECT_FALSE(FeedFaceStickerBehavior::LoadTexture(files, "comm:documents/make_up/lut/darken.png"));
}

TEST(FeedFaceSticker, TheLookUpTableIsReadThroughTheFilesOfTheStickersOwnRuntime) {
  PartRig rig;
  auto sticker = Sticker(rig);
  // Another runtime is current, its common folder somewhere without the tables.
  glimmora::testing::TestRuntime other;
  // Only the other runtime's files are pointed away. A sticker that asked the current runtime for
  // its files would find no div.png and leave lutMapTex null, so the assertion below tells the two
  // apart.
  other->Get<corelib::IFileSystem>().SetRoot("comm:", std::filesystem::temp_directory_path().string());
  sticker->SetBlendMode(21);
  ASSERT_TRUE(sticker->lutMapTex) << "the sticker's runtime has the tables";
  EXPECT_TRUE(sticker->lutMapTex->GetPath().ends_with("make_up/lut/div.png"))
      << sticker->lutMapTex->GetPath();
}

// The part is 80 wide and drawn 720 / 2 = 360 wide, a factor of 4.5. The height becomes 40 * 4.5 =
// 180 and the pivot (40, 20) * 4.5 = (180, 90), which the checks write as quarters and an eighth
// of the detection width.
TEST(FeedFaceSticker, WithoutAHeadTrackerThePartIsHalfTheDetectionWideAndAnchoredAtTheNode) {
  PartRig rig;
  auto sticker = Sticker(rig);
  sticker->Tracking3D = false;
  rig.node->GetTransform()->SetLocalPosition({3.0f, 4.0f, 5.0f});
  sticker->Update(0.0);
  // The mouth: 80 x 40, pivot (40, 20); drawn 360 wide, the height by the part's aspect.
  EXPECT_EQ(rig.ParameterAs<maths::vector2>("_MainSize"), maths::vector2(kDetectWidth / 2, kDetectWidth / 4));
  const maths::vector2 pivot = rig.ParameterAs<maths::vector2>("_MainPivot");
  EXPECT_NEAR(pivot.x, kDetectWidth / 4, 1e-3);
  EXPECT_NEAR(pivot.y, kDetectWidth / 8, 1e-3);
  EXPECT_EQ(rig.ParameterAs<maths::vector2>("_VideoSize"), maths::vector2(kDetectWidth, kDetectHeight));
  EXPECT_TRUE(sticker->isFixedSize);
  EXPECT_TRUE(sticker->Tracking3D) << "forced on";
  EXPECT_EQ(rig.Number("_Use3DAnchor"), 1.0f);
  EXPECT_EQ(rig.ParameterAs<maths::vector3>("_AnchorPoint"), maths::vector3(3.0f, 4.0f, 5.0f));
  EXPECT_EQ(rig.Parameter("_MainTex"), value::Value(rig.segment->GetMask()));
  EXPECT_TRUE(rig.Parameter("_MainTex").asHandle()) << "the mask drawn from the landmarks";
}

// The node's scale is multiplied by the size of the tracked head over that of the chosen face.
// HeadID counts from 0 and FaceID from 1, so head 1 is face 2: 200 / 100 = 2, and a local scale of
// (1.5, 0.5) becomes (3, 1).
TEST(FeedFaceSticker, WithAHeadTrackerThePartTakesTheTrackedHeadsSize) {
  struct Case {
    int head;
    std::int64_t face;
    std::vector<int> detected;
    float factor;
  };
  const Case cases[] = {
      {0, 1, {1, 2, 3}, 1.0f},  // the head is the face
      {1, 1, {1, 2, 3}, 2.0f},  // head 2 is 200 wide, face 1 100
      {2, 2, {1, 2, 3}, 1.5f},  // 300 over 200
      {1, 1, {1, 3}, 1.0f},     // face 2 is not seen: its size is 0
  };
  for (const Case& c : cases) {
    PartRig rig(c.detected);
    rig.AddHeadTracker(c.head);
    auto sticker = Sticker(rig);
    sticker->FaceID = c.face;
    rig.node->GetTransform()->SetLocalScale({1.5f, 0.5f, 1.0f});
    sticker->Update(0.0);
    EXPECT_FALSE(sticker->isFixedSize);
    EXPECT_EQ(sticker->HeadID, c.head);
    const maths::vector2 scale = rig.ParameterAs<maths::vector2>("_Scale");
    // In the last case the head has size 0 and the factor stays 1; 0 / 100 would shrink the part
    // to nothing.
    EXPECT_FLOAT_EQ(scale.x, 1.5f * c.factor) << c.head << " " << c.face;
    EXPECT_FLOAT_EQ(scale.y, 0.5f * c.factor) << c.head << " " << c.face;
    EXPECT_EQ(rig.ParameterAs<maths::vector2>("_MainSize"), maths::vector2(80, 40)) << "the part's own size";
  }
}

TEST(FeedFaceSticker, TheTrackedHeadBeingTheFaceAsksNoSizes) {
  // Every size asked reads the recognition's results once more.
  auto reads = [](int head) {
    PartRig rig;
    rig.AddHeadTracker(head);
    auto sticker = Sticker(rig);
    sticker->Update(0.0);
    return rig.recognition->ResultReads();
  };
  // The difference cancels the reads that both runs share. What is left is one read for the head's
  // size and one for the face's, which are not needed when both are the same face.
  EXPECT_EQ(reads(1) - reads(0), 2);
}

// UV2D is a position inside the face's box: 300 + 0.25 * 200 = 350 and 100 + 0.5 * 200 = 200. Head
// 1 is face 2. Head 2 would be face 3, which is not detected, so the anchor falls back to the
// middle of the image, (360, 640).
TEST(FeedFaceSticker, AnchorsInTwoDimensionsAtTheHeadsTrackingPointOrTheImageCentre) {
  struct Case {
    int head;
    maths::vector3 anchor;
  };
  // Face 2's box over landmarks 0-42: x 300 to 500, y 100 to 300; UV2D (0.25, 0.5).
  const Case cases[] = {{1, {350.0f, 200.0f, 0.0f}}, {2, {kDetectWidth / 2, kDetectHeight / 2, 0.0f}}};
  for (const Case& c : cases) {
    PartRig rig({1, 2});
    rig.AddHeadTracker(c.head);
    auto sticker = Sticker(rig);
    sticker->Tracking3D = false;
    sticker->SetUV2D(value::Value(maths::vector2(0.25f, 0.5f)));
    sticker->Update(0.0);
    EXPECT_EQ(rig.Number("_Use3DAnchor"), 0.0f);
    const maths::vector3 anchor = rig.ParameterAs<maths::vector3>("_AnchorPoint");
    EXPECT_NEAR(anchor.x, c.anchor.x, 1e-3) << c.head;
    EXPECT_NEAR(anchor.y, c.anchor.y, 1e-3) << c.head;
    EXPECT_EQ(anchor.z, 0.0f);
  }
}

TEST(FeedFaceSticker, RotationFlipsOpacityAndRenderOrderReachTheRender) {
  PartRig rig;
  auto sticker = Sticker(rig);
  sticker->Hflip = true;
  sticker->Opacity = 0.25;
  sticker->RenderOrder = 7;
  rig.node->GetTransform()->SetLocalRotation(glm::angleAxis(0.5f, maths::vector3(0, 0, 1)));
  sticker->Update(0.0);
  EXPECT_EQ(rig.Number("_HorizontalFlip"), 1.0f);
  EXPECT_EQ(rig.Number("_VerticalFlip"), 0.0f);
  EXPECT_EQ(rig.Number("_Opacity"), 0.25f);
  // glm::angleAxis takes radians and the parameter carries the angle about z in radians too, so
  // 0.5 comes out as 0.5. The trip through a quaternion may round, so the check allows 1e-5.
  EXPECT_NEAR(rig.ParameterAs<maths::vector3>("_Rotation").z, 0.5f, 1e-5);
  EXPECT_EQ(rig.render->GetRenderOrder(), 7);
}

TEST(FeedFaceSticker, TheStickerTakesTheNodesFirstLayerBesideTheEditorsOnes) {
  const tamrixcore::LayerMask scene = engine::LayerMask::NameToLayer(engine::MASK_EDITOR_SCENE_LAYER_NAME);
  const tamrixcore::LayerMask ui = engine::LayerMask::NameToLayer(engine::MASK_EDITOR_UI_LAYER_NAME);
  const tamrixcore::LayerMask five = engine::LayerMask::NameToLayer("Layer5");
  const tamrixcore::LayerMask nine = engine::LayerMask::NameToLayer("Layer9");
  ASSERT_NE(scene, 0u);
  struct Case {
    tamrixcore::LayerMask node, expected;
  };
  // Layer5 wins over Layer9 although nine is written first: a mask keeps no order, so the choice
  // follows the layers' own order.
  const Case cases[] = {
      {scene | nine | five, five},  // the first listed, beside the editor's scene layer
      {scene | ui, nine},           // only the editor's layers: unchanged
      {0, nine},                    // on no layer: unchanged
      {tamrixcore::MC_MASK_DEFAULT_LAYER, tamrixcore::MC_MASK_DEFAULT_LAYER},
  };
  for (const Case& c : cases) {
    PartRig rig;
    auto sticker = Sticker(rig);
    rig.node->SetLayer(c.node);
    // The sticker starts on a layer other than the default, so a case where nothing may change can
    // be told from one where the default was written.
    rig.sticker->SetLayer(nine);
    sticker->Update(0.0);
    EXPECT_EQ(rig.sticker->Layer(), c.expected) << c.node;
  }
}

// Update works in steps, and an absent input ends it. The segmentation's values are set even
// without the face, the head index needs the part's rectangle, and the parameters need the render.
// Without a render HeadID is already 2, but no size is sent.
TEST(FeedFaceSticker, AMissingPieceEndsTheUpdateAfterTheSegmentationAndHeadAreSet) {
  PartRig rig({1, 2, 3});
  rig.AddHeadTracker(2);
  auto sticker = Sticker(rig);
  sticker->SetRender(nullptr);
  sticker->FaceID = 2;
  sticker->feathering = 0.5;
  sticker->MaskContourVal = 0.25;
  sticker->Update(0.0);
  EXPECT_EQ(rig.segment->FaceID, 2);
  EXPECT_EQ(rig.segment->Feathering, 0.5);
  EXPECT_EQ(rig.segment->MaskContourVal, 0.25);
  EXPECT_EQ(sticker->HeadID, 2);
  EXPECT_TRUE(rig.Parameter("_MainSize").isNil());

  // Without the face the rectangle is missing: the head index is not read.
  PartRig unseen({1});
  // The tracker names head 1, so a HeadID still at 0 shows that the update ended before reading
  // it.
  unseen.AddHeadTracker(1);
  auto other = Sticker(unseen);
  other->FaceID = 2;
  other->Update(0.0);
  EXPECT_EQ(unseen.segment->FaceID, 2);
  EXPECT_EQ(other->HeadID, 0);
  EXPECT_TRUE(unseen.Parameter("_MainTex").isNil());
  EXPECT_EQ(unseen.sticker->Layer(), tamrixcore::MC_MASK_DEFAULT_LAYER);
}

TEST(FeedFaceSticker, MembersAreStoredAndShownAsTheEditorExpects) {
  PartRig rig;
  auto sticker = Sticker(rig);
  const value::Value self(std::static_pointer_cast<value::Table>(sticker));
  const value::TablePtr members = sticker->get("__members").asTable();
  ASSERT_TRUE(members);
  std::vector<std::string> names;
  for (std::int64_t i = 1; i <= members->length(); ++i) names.push_back(*members->at(i).asString());
  EXPECT_EQ(names, (std::vector<std::string>{"sticker", "Render Order", "FaceID", "horizontal", "vertical",
                                             "BlendMode", "Opacity", "Expand/Shrink", "Feathering", "Auto Z",
                                             "Tracking3D", "UV2D"}));
  auto descriptor = [&](std::string_view name) { return core::GetTypeInfomation(self, name); };
  EXPECT_EQ(descriptor("sticker").asTable()->get("tag"), value::Value("none"));
  EXPECT_EQ(descriptor("UV2D").asTable()->get("tag"), value::Value("none"));
  EXPECT_TRUE(descriptor("Opacity").asTable()->get("tag").isNil());

  // The faces are keyed from 1 but labelled from 0: value 1 reads "0" and value 3 reads "2". The
  // key is what gets stored, so the entry labelled "2" sets FaceID to 3.
  const value::TablePtr faces = core::types::GetComboData(descriptor("FaceID"), self).asTable();
  ASSERT_TRUE(faces);
  EXPECT_EQ(faces->rawget(value::Int(1)), value::Value("0"));
  EXPECT_EQ(faces->rawget(value::Int(3)), value::Value("2"));
  EXPECT_TRUE(core::SetScriptValue(self, "FaceID", value::Int(3)));
  EXPECT_EQ(sticker->FaceID, 3);

  // The modes are keyed by the values BlendModeRowOf takes, from 0 for Normal to 26 for the last
  // row. 27 has no entry, in line with its falling back to Normal.
  const value::TablePtr modes = core::types::GetComboData(descriptor("BlendMode"), self).asTable();
  ASSERT_TRUE(modes);
  EXPECT_EQ(modes->rawget(value::Int(0)), value::Value("Normal"));
  EXPECT_EQ(modes->rawget(value::Int(26)), value::Value("Blend[heavy]"));
  EXPECT_TRUE(modes->rawget(value::Int(27)).isNil());

  const value::TablePtr horizontal = descriptor("horizontal").asTable()->get("imageButtonInfo").asTable();
  ASSERT_TRUE(horizontal);
  EXPECT_EQ(horizontal->rawget("icon"), value::Value("comm:documents/icons/Horizon.png"));
  EXPECT_EQ(horizontal->rawget("textName"), value::Value("Flip"));
  EXPECT_EQ(horizontal->rawget("sameline"), value::Bool(false));
  const value::TablePtr vertical = descriptor("vertical").asTable()->get("imageButtonInfo").asTable();
  EXPECT_EQ(vertical->rawget("icon"), value::Value("comm:documents/icons/Vertical.png"));
  EXPECT_EQ(vertical->rawget("sameline"), value::Bool(true));

  // Stored members go through the accessors; the blend mode loads its table.
  EXPECT_TRUE(core::SetScriptValue(self, "BlendMode", value::Int(2)));
  EXPECT_EQ(sticker->BlendMode, 2);
  EXPECT_TRUE(sticker->lutMapTex);
  EXPECT_TRUE(core::SetScriptValue(self, "Expand/Shrink", value::Num(0.5)));
  EXPECT_EQ(sticker->MaskContourVal, 0.5);
  EXPECT_TRUE(core::SetScriptValue(self, "UV2D",
                                   value::Value(value::Table::List({value::Value(
                                       value::Table::List({value::Num(0.1), value::Num(0.9)}))}))));
  // UV2D is stored from a list that holds one pair, {{0.1, 0.9}}, while the anchor test passes
  // SetUV2D a vector2. The 0.1 arrives as a script number and is kept as a float, hence the float
  // comparison.
  EXPECT_FLOAT_EQ(sticker->UV2D.x, 0.1f);
  EXPECT_EQ(core::GetScriptValue(self, "Opacity"), value::Num(1.0));

  // Scripts reach the accessors by name.
  core::CallMethod(self, "SetOpacity", {value::Num(0.75)});
  EXPECT_EQ(core::CallMethod(self, "GetOpacity"), value::Values{value::Num(0.75)});
  core::CallMethod(self, "SetBlendMode", {value::Int(21)});
  EXPECT_EQ(core::CallMethod(self, "GetBlendMode"), value::Values{value::Int(21)});
  EXPECT_TRUE(sticker->lutMapTex->GetPath().ends_with("div.png"));
  // A face given as text is refused: the call answers false and FaceID stays at the 3 stored
  // earlier.
  EXPECT_EQ(core::CallMethod(self, "SetFaceID", {value::Value("two")}), value::Values{value::Bool(false)});
  EXPECT_EQ(sticker->FaceID, 3);
  EXPECT_TRUE(core::CallMethod(self, "LoadTexture", {value::Value("comm:documents/make_up/lut/none.png")})
                  .front()
                  .isNil());
  EXPECT_EQ(core::GetScriptValue(self, "sticker").asHandle(), rig.sticker);
}

}  // namespace
}  // namespace glimmora::beauty
