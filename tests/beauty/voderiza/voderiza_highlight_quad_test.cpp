// The highlight quad: its members, the mask it makes and keeps, the mouth points it hands over per
// platform, when it shows and computes, and the Face detector it switches.
#include <gtest/gtest.h>

#include "beauty/voderiza/voderiza_highlight_pass.h"
#include "beauty/voderiza/voderiza_highlight_quad.h"
#include "core/members/member_register.h"
#include "detection_defined/defined.h"
#include "testing/runtime_per_test.h"
#include "testing/test_class.h"
#include "voderiza_fixture.h"

namespace glimmora::beauty {
namespace {

using testing::Platform;

constexpr std::int64_t kFace = detection_defined::detectType::Face;

detection::faceseg& Registry() {
  return runtime::Current().Get<detection::faceseg>();
}

// Each test calls Make first, which fills the three fields in order: source and flags, node, then
// the script, whose Awake runs last. A test may feed landmarks afterwards because no Update has
// run yet.
class HighlightQuadTest : public ::testing::Test {
 protected:
  void Make(Platform platform, bool withRender = true) {
    source = testing::InstallSource(platform);
    node = testing::MakeRenderNode(withRender);
    quad = testing::LoadOn<VoderizaHighlightQuad>(kVoderizaHighlightQuadPath, node.node);
    ASSERT_TRUE(quad);
    quad->Awake();
  }
  // Reads through node.render, so it needs a quad made with a render component.
  bool Shown() const { return node.render->IsRenderProperty(tamrixcore::RP_SHOW); }
  value::Value MainTex() const { return testing::Parameter(*node.render, "_MainTex"); }

  std::shared_ptr<testing::FedSource> source;
  testing::RenderNode node;
  std::shared_ptr<VoderizaHighlightQuad> quad;
};

TEST_F(HighlightQuadTest, MembersAndDefaults) {
  Make(Platform::Windows);
  const value::TablePtr members =
      VoderizaHighlightQuad::Class(glimmora::testing::Classes())->rawget("__members").asTable();
  ASSERT_TRUE(members);
  std::vector<std::string> names;
  // The script table counts from 1. An entry that is no string becomes an empty name, so the
  // comparison below fails rather than following a null pointer. The comparison also fixes the
  // order of the members.
  for (std::int64_t i = 1; i <= members->length(); ++i) {
    const std::string* name = members->at(i).asString();
    names.push_back(name ? *name : "");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"FaceDetection", "HightLightPercent", "Threashold", "reducepara",
                                             "blurscale"}));
  EXPECT_EQ(quad->rawget("FaceDetection"), value::Bool(true));
  EXPECT_EQ(quad->rawget("HightLightPercent").asNumber(), 0.015);
  EXPECT_EQ(*quad->rawget("Threashold").as<maths::vector3>(), maths::vector3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(*quad->rawget("reducepara").as<maths::vector4>(), maths::vector4(0.3f, 0.1f, 0.1f, 0.1f));
  EXPECT_EQ(quad->rawget("blurscale").asNumber(), 2.0);
  EXPECT_EQ(quad->GetDownSampling(), 2);
  EXPECT_FALSE(quad->MaskTexture()) << "no mask before the first face";
}

TEST_F(HighlightQuadTest, TheMaskIsMadeOnceAtHalfTheFrameAndItsBufferReplacedEachFrame) {
  Make(Platform::Windows);
  source->landmarks = testing::Landmarks(1);
  quad->Update(0.03);
  const tamrixcore::TexturePtr texture = quad->MaskTexture();
  ASSERT_TRUE(texture);
  // The default factor 2 turns the 720 x 1280 frame into 720 / 2 = 360 by 1280 / 2 = 640.
  EXPECT_EQ(quad->MaskStream()->GetSize(), maths::vector2(360, 640));
  EXPECT_EQ(quad->MaskStream()->format, tamrixcore::PF_R8G8B8);
  EXPECT_EQ(texture->GetSize(), maths::vector2(360, 640));
  EXPECT_EQ(MainTex(), value::Value(texture));
  EXPECT_EQ(node.render->GetResourceType(), voderiza::kHighlightResourceType)
      << "drawn by the highlight pass";
  // The revision tells a replaced buffer from a replaced texture: after the next update the
  // texture object is the same one and its revision is higher. A mask sized anew from the 1080 x
  // 1920 frame would be 540 x 960, so the unchanged size shows that the first frame decides.
  const auto revision = texture->Revision();
  source->frame = testing::GreyFrame(1080, 1920);  // the mask keeps the size it was made with
  quad->Update(0.03);
  EXPECT_EQ(quad->MaskTexture(), texture);
  EXPECT_GT(texture->Revision(), revision) << "the buffer was replaced";
  EXPECT_EQ(texture->GetSize(), maths::vector2(360, 640));
}

TEST_F(HighlightQuadTest, SetDownSamplingMakesANewMaskAtOnceAndTheNextCallPassesTheFactor) {
  Make(Platform::Windows);
  source->landmarks = testing::Landmarks(1);
  quad->Update(0.03);
  // Holding the old texture keeps it alive, so the new one cannot be given the same address and
  // the inequality below is meaningful.
  const tamrixcore::TexturePtr before = quad->MaskTexture();
  ASSERT_TRUE(quad->SetDownSampling(4));
  EXPECT_EQ(quad->GetDownSampling(), 4);
  ASSERT_TRUE(quad->MaskTexture());
  EXPECT_NE(quad->MaskTexture(), before);
  // No update lies between the setter and this check, so the mask was remade inside
  // SetDownSampling: 720 / 4 = 180 and 1280 / 4 = 320.
  EXPECT_EQ(quad->MaskTexture()->GetSize(), maths::vector2(180, 320));
  EXPECT_EQ(MainTex(), value::Value(quad->MaskTexture()));
  // LastCall describes the last computation, which ran with factor 2. Setting the factor remakes
  // the mask but computes nothing, so 4 appears there after the next update.
  EXPECT_EQ(quad->LastCall().downSampling, 2);
  quad->Update(0.03);
  EXPECT_EQ(quad->LastCall().downSampling, 4);
  // A factor below 1 is refused and changes nothing.
  testing::Errors errors;
  EXPECT_FALSE(quad->SetDownSampling(0));
  EXPECT_EQ(quad->GetDownSampling(), 4);
  EXPECT_TRUE(errors.Any("SetDownSampling"));
}

TEST_F(HighlightQuadTest, AFrameSizeTheFactorDoesNotDivideRoundsDown) {
  Make(Platform::Windows);
  source->landmarks = testing::Landmarks(1);
  // Both sides are odd: 721 / 2 gives 360 and 1281 / 2 gives 640, the remainders being dropped.
  source->frame = testing::GreyFrame(721, 1281);
  quad->Update(0.03);
  ASSERT_TRUE(quad->MaskTexture());
  EXPECT_EQ(quad->MaskTexture()->GetSize(), maths::vector2(360, 640));
}

// The mouth points of the platforms as positions within a face's block, counted from 1.
const std::vector<int> kDesktopPoints = {85, 86,  88,  90,  91,  101, 100, 99, 98, 97, 85,
                                         97, 104, 103, 102, 101, 91,  92,  94, 96, 85, 91};
// These positions count within the 134 extra landmarks of a face, while the desktop list counts
// within the 106 ordinary ones. Both lists hold 22 entries, so the layout of the result is the
// same on all platforms.
const std::vector<int> kPhonePoints = {71, 75,  79,  84,  87,  104, 100, 96,  92,  88, 71,
                                       88, 108, 112, 116, 104, 87,  131, 127, 123, 71, 87};

TEST(HighlightQuadPoints, ThePointListAlwaysHoldsThreeFacesFromThePlatformsArray) {
  struct Case {
    Platform platform;
    int faces;
    const std::vector<int>* positions;
  } cases[] = {{Platform::Windows, 1, &kDesktopPoints},
               {Platform::Editor, 2, &kDesktopPoints},
               {Platform::Android, 1, &kPhonePoints},
               {Platform::IOS, 3, &kPhonePoints}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    // A runtime of its own for each case keeps the flags, source and registry of one platform from
    // reaching the next.
    glimmora::testing::TestRuntime own;
    const auto source = testing::InstallSource(c.platform);
    const testing::RenderNode node = testing::MakeRenderNode();
    const auto quad = testing::LoadOn<VoderizaHighlightQuad>(kVoderizaHighlightQuadPath, node.node);
    ASSERT_TRUE(quad);
    const bool phone = c.positions == &kPhonePoints;
    // Both arrays are filled on all platforms, so the choice between them can be seen only in the
    // values handed over.
    source->landmarks = testing::Landmarks(c.faces);
    source->extra = testing::ExtraLandmarks(c.faces);
    quad->Update(0.03);
    const VoderizaHighlightQuad::Call& call = quad->LastCall();
    // Three faces of 22 points with two coordinates each make 132 numbers, however many faces were
    // detected.
    ASSERT_EQ(call.points.size(), 132u);
    EXPECT_EQ(call.groups, 3);
    for (int f = 0; f < 3; ++f)
      for (int p = 0; p < 22; ++p) {
        // Positions count from 1 and the landmark formulas from 0. On Windows the first entry 85
        // means n = 84, so points[0] and points[1] are 184 and 468; on a phone the first entry 71
        // means n = 70 of the extra array, giving 180 and 570. Face 1 starts at number 44, and
        // both coordinates of an absent face are -1.
        const int n = (*c.positions)[p] - 1;
        const maths::vector2 expected = f >= c.faces ? maths::vector2(-1.0f)
                                        : phone      ? testing::ExtraLandmark(f, n)
                                                     : testing::Landmark(f, n);
        EXPECT_EQ(call.points[f * 44 + 2 * p], expected.x) << f << ", " << p;
        EXPECT_EQ(call.points[f * 44 + 2 * p + 1], expected.y) << f << ", " << p;
      }
  }
}

TEST_F(HighlightQuadTest, WithoutAFaceTheQuadIsHiddenAndNothingIsComputed) {
  Make(Platform::Windows);
  source->landmarks = testing::Landmarks(1);
  quad->Update(0.03);
  ASSERT_TRUE(Shown());
  const tamrixcore::TexturePtr texture = quad->MaskTexture();
  const auto revision = texture->Revision();
  const std::vector<double> points = quad->LastCall().points;
  // Two kinds of missing face are tried: no array at all, and an array of a single point. Both
  // must hide the quad and leave the mask and the last call as the earlier face left them.
  for (const auto& landmarks : {std::optional<std::vector<maths::vector2>>{},
                                std::optional<std::vector<maths::vector2>>{std::vector<maths::vector2>(1)}}) {
    source->landmarks = landmarks;
    quad->Update(0.03);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(texture->Revision(), revision) << "the mask keeps its content";
    EXPECT_EQ(quad->LastCall().points, points);
  }
  // When the face returns, the quad shows again with the texture it already had, so a short loss
  // of the face does not remake the mask.
  source->landmarks = testing::Landmarks(1);
  quad->Update(0.03);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(quad->MaskTexture(), texture);
}

TEST_F(HighlightQuadTest, WithoutARenderComponentNothingIsComputed) {
  Make(Platform::Windows, false);
  // A face is fed so that the absent render component is the one reason why no mask appears and no
  // points are handed over.
  source->landmarks = testing::Landmarks(1);
  quad->Update(0.03);
  EXPECT_FALSE(quad->MaskTexture());
  EXPECT_TRUE(quad->LastCall().points.empty());
}

TEST_F(HighlightQuadTest, DesktopsMakeAndSwitchTheirOwnFaceDetector) {
  // Fetched before Make, so that it can be compared with the detector present once Awake has run.
  const auto standard = Registry().Find(kFace);
  Make(Platform::Windows);
  const auto detector = Registry().Find(kFace);
  ASSERT_TRUE(detector);
  EXPECT_NE(detector, standard) << "a new detector replaces the one there";
  EXPECT_TRUE(Registry().GetSegmentMark(kFace));
  // The member is read again at each update, and the switch works although no landmarks are fed in
  // this test. Disable then turns the mark off while FaceDetection is still true.
  quad->rawset("FaceDetection", value::Bool(false));
  quad->Update(0.03);
  EXPECT_FALSE(Registry().GetSegmentMark(kFace));
  quad->rawset("FaceDetection", value::Bool(true));
  quad->Update(0.03);
  EXPECT_TRUE(Registry().GetSegmentMark(kFace));
  quad->Disable();
  EXPECT_FALSE(Registry().GetSegmentMark(kFace));
}

TEST_F(HighlightQuadTest, PhonesNeverSwitchTheFaceDetector) {
  for (Platform platform : {Platform::Android, Platform::IOS}) {
    glimmora::testing::TestRuntime own;
    // Declared after the runtime, so it is destroyed first and gives the log sink back while that
    // runtime still exists.
    testing::Errors errors;
    const auto before = Registry().Find(kFace);
    const bool markBefore = Registry().GetSegmentMark(kFace);
    const auto fed = testing::InstallSource(platform);
    const testing::RenderNode phoneNode = testing::MakeRenderNode();
    const auto phoneQuad = testing::LoadOn<VoderizaHighlightQuad>(kVoderizaHighlightQuadPath, phoneNode.node);
    ASSERT_TRUE(phoneQuad);
    // The member is set to the opposite of the present mark, so a switch in either direction would
    // change the mark and be noticed.
    phoneQuad->rawset("FaceDetection", value::Bool(!markBefore));
    // The ordinary landmarks stay unset: on a phone the extra ones alone are enough for a mask to
    // be made.
    fed->extra = testing::ExtraLandmarks(1);
    phoneQuad->Update(0.03);
    EXPECT_EQ(Registry().Find(kFace), before);
    EXPECT_EQ(Registry().GetSegmentMark(kFace), markBefore);
    EXPECT_FALSE(errors.Any("SetSegMark"));
    EXPECT_TRUE(phoneQuad->MaskTexture()) << "the extra landmarks are the face";
  }
}

// A closed mouth of the 106 landmarks drawn on a grey frame (720 x 1280): the lips a trapezoid each side
// of y 620 from x 300 to 420 (outer lines at y 600 and 640), lip-grey 120 on skin 100, with a bright
// 8 x 8 spot on the lower lip and a brighter patch on the skin.
std::vector<maths::vector2> ClosedMouth() {
  // Points that are not placed below stay at (0, 0), far from the lips. A wrong position in the
  // desktop list would therefore pull the outline away and spoil the expected pixels.
  std::vector<maths::vector2> points(106, maths::vector2(0.0f));
  auto at = [&](int position, float x, float y) { points[position - 1] = {x, y}; };
  at(85, 300, 620), at(91, 420, 620);                    // the corners
  at(86, 330, 600), at(88, 360, 600), at(90, 390, 600);  // the outer upper line
  at(92, 390, 640), at(94, 360, 640), at(96, 330, 640);  // the outer lower line
  at(97, 310, 620), at(98, 335, 620), at(99, 360, 620);  // the inner lines, closed
  at(100, 385, 620), at(101, 410, 620);
  at(102, 385, 620), at(103, 360, 620), at(104, 335, 620);
  return points;
}

tamrixcore::PixelStreamPtr MouthFrame() {
  auto frame = std::make_shared<tamrixcore::PixelStream>(*testing::GreyFrame());
  // The rectangles leave out their right and lower edges, and later fills paint over earlier ones,
  // so the order of the calls below matters. Alpha keeps the 128 of the grey frame.
  auto fill = [&](int x0, int y0, int x1, int y1, std::uint8_t grey) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        for (int c = 0; c < 3; ++c)
          frame->pixels[(static_cast<std::size_t>(y) * testing::kFrameWidth + x) * 4 + c] = grey;
  };
  fill(0, 0, testing::kFrameWidth, testing::kFrameHeight, 100);
  fill(300, 600, 420, 640, 120);
  // Halved, the spot covers mask x 178 to 181 and y 313 to 316, which are the 16 pixels the test
  // expects.
  fill(356, 626, 364, 634, 250);
  // At 255 this patch outshines the spot at 250, so a highlight searched over the whole frame
  // would light it as well. It covers mask pixels 50 to 69 both ways, and (60, 60) is checked
  // inside it.
  fill(100, 100, 140, 140, 255);
  return frame;
}

TEST_F(HighlightQuadTest, TheMaskLightsTheBrightSpotOfTheLipsAndNothingElse) {
  Make(Platform::Windows);
  source->landmarks = ClosedMouth();
  source->frame = MouthFrame();
  // The lips cover roughly 900 mask pixels and the spot 16 of them, about 1.8 percent: more than
  // the default of 0.015, less than the 0.05 set here.
  quad->rawset("HightLightPercent", value::Num(0.05));
  // With the shape values and the blur at zero the lit area has the spot's exact outline, which
  // allows a pixel by pixel comparison. The defaults are tried further down with looser bounds.
  quad->rawset("reducepara", value::Value(maths::vector4(0.0f)));
  quad->rawset("blurscale", value::Num(0.0));
  quad->Update(0.03);
  const auto mask = quad->MaskStream();
  ASSERT_TRUE(mask);
  // The mask has 360 pixels in a row and 3 bytes in a pixel; the first byte is read. The stream
  // stays the same object over the second update, so this helper reads the new content then.
  auto at = [&](int x, int y) { return mask->pixels[(static_cast<std::size_t>(y) * 360 + x) * 3]; };
  std::vector<std::pair<int, int>> set;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 360; ++x)
      if (at(x, y) != 0) set.emplace_back(x, y);
  // Filled row by row like the list of lit pixels, so the two can be compared without sorting.
  std::vector<std::pair<int, int>> spot;
  for (int y = 313; y < 317; ++y)
    for (int x = 178; x < 182; ++x) spot.emplace_back(x, y);
  EXPECT_EQ(set, spot) << "the spot's 4 x 4 mask pixels";
  EXPECT_EQ(at(60, 60), 0) << "the bright skin";
  // The texture holds what the mask holds.
  const std::vector<std::uint8_t>& uploaded = quad->MaskTexture()->Pixels();
  // The texture keeps 4 bytes per pixel although the mask stream has 3, so the same pixel has
  // another byte offset here than in the helper above.
  ASSERT_EQ(uploaded.size(), 360u * 640u * 4u);
  EXPECT_EQ(uploaded[(314u * 360u + 179u) * 4u], 255);
  EXPECT_EQ(uploaded[(60u * 360u + 60u) * 4u], 0);
  // The default shape spreads the highlight a little, within the lips.
  quad->rawset("reducepara", value::Value(maths::vector4(0.3f, 0.1f, 0.1f, 0.1f)));
  quad->rawset("blurscale", value::Num(2.0));
  quad->Update(0.03);
  EXPECT_GT(at(179, 314), 0);
  int lit = 0;
  for (int y = 0; y < 640; ++y)
    for (int x = 0; x < 360; ++x)
      if (at(x, y) != 0) {
        ++lit;
        // These bounds are the box around the lips at half size: x 300 to 420 becomes 150 to 210,
        // and y 600 to 640 becomes 300 to 320.
        EXPECT_TRUE(x >= 150 && x < 210 && y >= 300 && y < 320) << x << ", " << y << " lies outside the lips";
      }
  // Spreading must not lose area: at least as many pixels are lit as the 16 of the bare spot.
  EXPECT_GE(lit, 16);
}

}  // namespace
}  // namespace glimmora::beauty
