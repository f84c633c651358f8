// SkinSmooth's bookkeeping without a GPU: when it works, the faces it counts from its recognition,
// the face-mask vertices it builds, the mean skin colour it refreshes, and the sequences, sizes and
// offsets it gives its passes. The recognition is fed as the host feeds it.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/face_mask_vertices.h"
#include "beauty/passes/defined.h"
#include "beauty/skin_smooth.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/render_component.h"
#include "platform/vision/recognition_component.h"
#include "render/nodes/parameter_slots.h"
#include "runtime/runtime.h"
#include "value/table.h"

namespace glimmora::beauty {
namespace {

using vision::RecognitionComponent;

// Landmarks are pixels of this detection size, and the expected mesh coordinates divide by it.
constexpr float kDetectWidth = 720, kDetectHeight = 1280;

// A face of 106 landmarks: point n at (100 + 3n, 200 + 2n) pixels; the roll at element 221.
value::TablePtr FaceList(double shift = 0) {
  auto list = value::Table::Make();
  for (int n = 1; n <= 106; ++n) {
    // Tables count from 1, with x before y: point 47 lies at elements 93 and 94 as (241, 294). The
    // shift moves x alone. The points fill elements 1 to 212, and the roll follows after a gap.
    list->rawset(2 * n - 1, value::Num(100.0 + 3 * n + shift));
    list->rawset(2 * n, value::Num(200.0 + 2 * n));
  }
  list->rawset(221, value::Num(12.0));
  return list;
}

// 23 forehead points, right to left: point k at (600 - 20k, 150).
value::TablePtr ForeheadList() {
  auto list = value::Table::Make();
  for (int k = 1; k <= 23; ++k) {
    // The x values fall from 580 at point 1 to 140 at point 23, all at one height.
    list->rawset(2 * k - 1, value::Num(600.0 - 20 * k));
    list->rawset(2 * k, value::Num(150.0));
  }
  return list;
}

// The two counts are independent, so a test can make the lists disagree. Face i is shifted by 50i
// pixels, which tells the faces apart, while the foreheads are all alike. A count of 0 gives an
// empty list under its key, not a missing one.
value::Value Result(int faces, int foreheads) {
  auto faceList = value::Table::Make(), foreheadList = value::Table::Make();
  for (int i = 1; i <= faces; ++i) faceList->rawset(i, value::Value(FaceList(i * 50.0)));
  for (int i = 1; i <= foreheads; ++i) foreheadList->rawset(i, value::Value(ForeheadList()));
  auto result = value::Table::Make();
  result->rawset(value::Value::integer(RecognitionComponent::cvFace), value::Value(faceList));
  result->rawset(value::Value::integer(RecognitionComponent::cvForeheadDetection),
                 value::Value(foreheadList));
  return value::Value(result);
}

tamrixcore::TexturePtr Frame(float width, float height) {
  auto texture = std::make_shared<tamrixcore::TextureEntity>();
  // The buffer must match the size at four bytes a pixel: 720 x 1280 needs 3,686,400 bytes, all
  // set to 128.
  texture->PushMetadata(std::make_shared<tamrixcore::TextureBufferMetadata>(
      tamrixcore::TU_STATIC, 1, false, tamrixcore::TW_CLAMP_TO_EDGE, tamrixcore::TW_CLAMP_TO_EDGE,
      tamrixcore::TF_LINEAR, tamrixcore::TF_LINEAR, maths::vector2(width, height),
      std::vector<std::uint8_t>(static_cast<std::size_t>(width * height * 4), 128)));
  // The job type is set before CreateResource, so the resource is made synchronously and the
  // texture can be used on return.
  texture->SetJobType(tamrixcore::JT_SYNCHRONOUS);
  texture->CreateResource();
  return texture;
}

// Time stands still unless a test moves `now`, so the once-a-second refresh can be stepped by
// hand. TearDown also runs after a test that has destroyed the chain itself, so Destroy must stay
// harmless when repeated.
class SkinSmoothTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The lambda reads `now` through `this` on each call, so a later change to the field is seen
    // at once.
    smooth.SetClock([this] { return now; });
    smooth.Create(100, nullptr);
  }
  void TearDown() override { smooth.Destroy(); }
  // The result and its detection size belong together: without the right size the pixel landmarks
  // can't be turned into relative coordinates.
  void Feed(const value::Value& result) {
    smooth.recognition()->SetResult(result);
    smooth.recognition()->SetDetectSize({kDetectWidth, kDetectHeight});
  }
  value::Value Parameter(const OffscreenPass& pass, std::string_view key) const {
    // Nodes keep their parameters by slot, so the uniform's name is translated first.
    return pass.node->render->GetParameter(render::UniformSlot(key));
  }

  // The clock shows 10.0 both at Create and at the first Update, yet that Update refreshes the
  // mean colour; the second is therefore not counted from Create.
  double now = 10.0;
  SkinSmooth smooth;
  tamrixcore::TexturePtr frame = Frame(720, 1280);
};

TEST_F(SkinSmoothTest, WorksFromAThousandthOfStrengthWhileShown) {
  corelib::LogCapture log;
  // The lower bound is inclusive: 0.001 works and 0.0009 does not. The 0.8 pair differs only in
  // being shown, which proves that strength alone is not enough.
  const struct {
    double strength;
    bool shown, working;
  } cases[] = {
      {0.0009, true, false}, {0.001, true, true}, {0.8, true, true}, {0.8, false, false}, {0.0, true, false}};
  for (const auto& c : cases) {
    smooth.SetSkinSmoothStrength(c.strength);
    smooth.SetShow(c.shown);
    // Cleared after the setters, so the message found below can only come from IsWorking. It is
    // logged for too little strength as well as for being hidden.
    log.Clear();
    EXPECT_EQ(smooth.IsWorking(), c.working) << c.strength << " shown " << c.shown;
    EXPECT_EQ(log.Contains("[SkinSmooth] don't show"), !c.working);
  }
}

TEST_F(SkinSmoothTest, OperationsThatNeedTheChainRefuseBeforeCreateAndAfterDestroy) {
  SkinSmooth fresh;
  corelib::LogCapture log;
  EXPECT_FALSE(fresh.SetMeanSkinRGBColor(0.5, 0.4, 0.3));
  EXPECT_FALSE(fresh.IsWorking());
  fresh.Disable();
  // One message for each of the three refused calls above.
  EXPECT_EQ(log.Count("[SkinSmooth] not initialized"), 3u);
  EXPECT_TRUE(fresh.SetSkinSmoothStrength(0.5));  // no initialisation check

  smooth.Destroy();
  log.Clear();
  EXPECT_FALSE(smooth.SetMeanSkinRGBColor(0.5, 0.4, 0.3));
  EXPECT_FALSE(smooth.IsWorking());
  smooth.Disable();
  EXPECT_EQ(log.Count("[SkinSmooth] not initialized"), 3u);
  smooth.Destroy();  // what is gone is skipped
  EXPECT_FALSE(smooth.Created());
}

TEST_F(SkinSmoothTest, CreateAfterDestroyStartsAgainFromTheDefaults) {
  // All three values differ from the defaults, so a setting that survived Destroy and Create would
  // be noticed.
  smooth.SetSkinSmoothStrength(0.7);
  smooth.SetShow(false);
  smooth.SetMeanSkinRGBColor(0.1, 0.2, 0.3);
  smooth.Destroy();
  smooth.Create(40, nullptr);
  EXPECT_EQ(smooth.skin_smooth_strength, 0.0);
  EXPECT_TRUE(smooth.is_show);
  EXPECT_EQ(smooth.skin_meanRGB, smooth.skin_meanRGB_default);
  // Create alone places the passes, before any Update: from layer sequence 40 the mask gets 40 - 6
  // = 34 and the last blur 40 - 1 = 39.
  EXPECT_EQ(smooth.passes().facemask->camera->GetSequence(), 34);
  EXPECT_EQ(smooth.passes().horizontal_box_blur->camera->GetSequence(), 39);
}

TEST_F(SkinSmoothTest, CountsTheFacesOnlyWhenFacesAndForeheadsAgree) {
  corelib::LogCapture log;
  auto missingFirst = Result(2, 2).asTable();
  // An empty value clears entry 1 while entry 2 stays. The edit goes through the shared inner
  // table, so it changes the result held by missingFirst without storing the list again.
  missingFirst->get(value::Value::integer(RecognitionComponent::cvFace)).asTable()->rawset(1, value::Value());
  const struct {
    const char* name;
    // Lists of different length count as 0 faces, not as the smaller number: two faces with one
    // forehead give 0. The mask's clear alpha is 0.8 for two faces and 0.2 for one or none.
    value::Value result;
    int count;
    float clearAlpha;
  } cases[] = {{"one face", Result(1, 1), 1, 0.2f},
               {"two faces", Result(2, 2), 2, 0.8f},
               {"two faces, one forehead", Result(2, 1), 0, 0.2f},
               {"no forehead", Result(1, 0), 0, 0.2f},
               {"first face missing", value::Value(missingFirst), 0, 0.2f}};
  for (const auto& c : cases) {
    Feed(c.result);
    smooth.Update(0.03, 100, frame);
    EXPECT_EQ(smooth.face_num, c.count) << c.name;
    EXPECT_FLOAT_EQ(smooth.passes().facemask->camera->camera->GetClearColor().a, c.clearAlpha) << c.name;
  }
  // Lists that disagree give a count of 0 silently; the message belongs to a recognition without
  // any result, as the next test shows.
  EXPECT_FALSE(log.Contains("[SkinSmooth] no face detected"));
}

TEST_F(SkinSmoothTest, NoResultCountsNoFaceAndTheMeshKeepsItsVertices) {
  // A frame with a face comes first, so the vertices to be kept are ones built from landmarks.
  Feed(Result(1, 1));
  smooth.Update(0.03, 100, frame);
  // Copied, because the stream's own data is read again after the second Update.
  const std::vector<float> kept =
      smooth.passes().facemask->vetex_stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  corelib::LogCapture log;
  smooth.recognition()->SetResult(value::Value());
  smooth.Update(0.03, 100, frame);
  EXPECT_EQ(smooth.face_num, 0);
  EXPECT_TRUE(log.Contains("[SkinSmooth] no face detected"));
  EXPECT_EQ(smooth.passes().facemask->vetex_stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data, kept);
}

TEST_F(SkinSmoothTest, TheMeshTakesTheFirstFacesPointsForeheadAndRingsInRelativeCoordinates) {
  Feed(Result(2, 2));  // only the first face is drawn
  smooth.Update(0.03, 100, frame);
  const std::vector<float>& xy =
      smooth.passes().facemask->vetex_stream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
  ASSERT_EQ(xy.size(), 2u * defined::VERTEX_NUM);
  // Vertices are numbered from 1 here, so vertex 1 is elements 0 and 1 of the stream.
  auto vertex = [&](int i) { return std::pair<double, double>(xy[2 * (i - 1)], xy[2 * (i - 1) + 1]); };
  // Pixels become -1 to 1 with y turned upwards. Point 1 of the first face, at (153, 202), gives x
  // = 306 / 720 - 1 = -0.575 and y = 1 - 404 / 1280 = 0.684375.
  auto relative = [](double x, double y) {
    return std::pair<double, double>(x * 2 / kDetectWidth - 1, 1 - y * 2 / kDetectHeight);
  };
  // Face point n of the first face (shifted by 50 pixels) and forehead point k.
  auto face = [&](int n) { return relative(100 + 3 * n + 50, 200 + 2 * n); };
  auto forehead = [&](int k) { return relative(600 - 20 * k, 150); };
  // Moves a point away from landmark 47: (1 + d)p - dc is c + (1 + d)(p - c), so d = 0.5 puts it
  // at 1.5 times its distance. For face point 1, x goes from -0.575 to -0.7667, with the centre at
  // -0.1917.
  auto pushed = [&](std::pair<double, double> p, double d) {
    const auto c = face(47);
    return std::pair<double, double>((1 + d) * p.first - d * c.first, (1 + d) * p.second - d * c.second);
  };
  // The samples sit where one block of vertices meets the next: landmarks up to 104, the forehead
  // from 105 to 127, the pushed contour from 128 to 160 and the pushed forehead from 161 to 183.
  // Landmarks 105 and 106 thus have no vertex of their own number. Along the contour the push
  // grows from 0.5 to 1.1 at points 17 and 18, then falls to 0.525 at point 33.
  const struct {
    int vertex;
    std::pair<double, double> expected;
  } cases[] = {{1, face(1)},
               {104, face(104)},
               {105, forehead(1)},
               {127, forehead(23)},
               {128, pushed(face(1), 0.5)},
               {137, pushed(face(10), 0.725)},
               {138, pushed(face(11), 0.8)},
               {144, pushed(face(17), 1.1)},
               {145, pushed(face(18), 1.1)},
               {150, pushed(face(23), 0.85)},
               {151, pushed(face(24), 0.75)},
               {160, pushed(face(33), 0.525)},
               {161, pushed(forehead(1), 0.5)},
               {183, pushed(forehead(23), 0.5)}};
  for (const auto& c : cases) {
    // The stream holds floats and the expected values are doubles, hence a tolerance.
    EXPECT_NEAR(vertex(c.vertex).first, c.expected.first, 1e-5) << "vertex " << c.vertex;
    EXPECT_NEAR(vertex(c.vertex).second, c.expected.second, 1e-5) << "vertex " << c.vertex;
  }
}

TEST_F(SkinSmoothTest, TheMeanColourComesFromTheRecognitionAtMostOnceASecond) {
  Feed(Result(1, 1));
  // Components are given from 0 to 255 and kept from 0 to 1: 204 / 255 = 0.8 and 102 / 255 = 0.4.
  smooth.recognition()->SetMeanSkinRGB({204, 153, 102});
  smooth.Update(0.03, 100, frame);  // the first frame is more than a second after the start
  EXPECT_NEAR(smooth.skin_meanRGB.x, 0.8, 1e-6);
  EXPECT_NEAR(smooth.skin_meanRGB.z, 0.4, 1e-6);

  ASSERT_TRUE(smooth.SetMeanSkinRGBColor(0.3, 0.2, 0.1));
  // The clock is now at 10.9, less than a second after the refresh at 10.0, so the recognition's
  // colour must not replace the host's.
  now += 0.9;
  smooth.Update(0.03, 100, frame);
  EXPECT_NEAR(smooth.skin_meanRGB.x, 0.3, 1e-6) << "the host's colour holds within the second";
  now += 0.2;
  // At 11.1 a refresh is due. The zero green rejects the whole colour, though red and blue are
  // usable, and the result is the default rather than the 0.3, 0.2, 0.1 set before.
  smooth.recognition()->SetMeanSkinRGB({180, 0, 120});
  smooth.Update(0.03, 100, frame);
  EXPECT_EQ(smooth.skin_meanRGB, smooth.skin_meanRGB_default) << "a zero component is no measurement";
  now += 1.5;
  smooth.recognition()->SetResult(value::Value());
  // The colour itself is valid, so the missing recognition result is what rules it out here.
  smooth.recognition()->SetMeanSkinRGB({204, 153, 102});
  smooth.Update(0.03, 100, frame);
  EXPECT_EQ(smooth.skin_meanRGB, smooth.skin_meanRGB_default) << "without a face the default";
  // The skin map pass must hold the same colour as the field, since the comparison with the mean
  // is made there.
  EXPECT_EQ(Parameter(*smooth.passes().highpass_skin, "UNIFORM_MEAN_COLOR"),
            value::Value(smooth.skin_meanRGB_default));
}

TEST_F(SkinSmoothTest, PassesTakeHalfAndQuarterSizesUnroundedWithTheirOffsets) {
  Feed(Result(1, 1));
  const SkinSmooth::Passes& p = smooth.passes();
  smooth.Update(0.03, 100, frame);
  // From a 720 x 1280 frame the selective blurs take half, 360 x 640, and the skin map, box blurs
  // and mask take a quarter, 180 x 320.
  EXPECT_EQ(p.vertical_selective_blur->frame_width, 360);
  EXPECT_EQ(p.horizontal_selective_blur->frame_height, 640);
  EXPECT_EQ(p.highpass_skin->frame_width, 180);
  EXPECT_EQ(p.horizontal_box_blur->frame_height, 320);
  EXPECT_EQ(p.facemask->frame_width, 180);
  // The division is done in double and narrowed once at the end. The comparison is exact, so the
  // expected value has to round as the pass's own does.
  auto pair = [](double x, double y) {
    return value::Value(maths::vector2(static_cast<float>(x), static_cast<float>(y)));
  };
  // Offsets are in texels of the pass's own size and lie along its blur direction, the other
  // component being 0: 1.5 / 640 is one and a half rows of the half-size image.
  EXPECT_EQ(Parameter(*p.vertical_selective_blur, "UNIFORM_PIXEL_BASE_OFFSET"), pair(0, 1.5 / 640));
  EXPECT_EQ(Parameter(*p.vertical_selective_blur, "UNIFORM_PIXEL_STRIDE"), pair(0, 2.0 / 640));
  EXPECT_EQ(Parameter(*p.horizontal_selective_blur, "UNIFORM_PIXEL_BASE_OFFSET"), pair(1.5 / 360, 0));
  EXPECT_EQ(Parameter(*p.vertical_box_blur, "UNIFORM_PIXEL_STRIDE"), pair(0, 2.0 / 320));
  EXPECT_EQ(Parameter(*p.horizontal_box_blur, "UNIFORM_PIXEL_BASE_OFFSET"), pair(1.5 / 180, 0));

  // A width that does not divide by four: 1081 / 4 = 270.25 must keep its fraction, and the stride
  // is taken from that same width. Rounding either one would make them disagree.
  smooth.Update(0.03, 100, Frame(1081, 1280));
  EXPECT_DOUBLE_EQ(p.highpass_skin->frame_width, 270.25);
  EXPECT_DOUBLE_EQ(p.horizontal_box_blur->frame_width, 270.25);
  EXPECT_EQ(Parameter(*p.horizontal_box_blur, "UNIFORM_PIXEL_STRIDE"), pair(2.0 / 270.25, 0));
}

TEST_F(SkinSmoothTest, SequencesFollowTheLayerSequenceFrameByFrame) {
  Feed(Result(1, 1));
  const SkinSmooth::Passes& p = smooth.passes();
  // The sequence falls and then rises, so positions must be worked out anew from the given number
  // and not added to the last ones.
  for (int s : {100, 57, 212}) {
    smooth.Update(0.03, s, frame);
    // Listed in sequence order, since the index gives the expected place: at 57 the six passes
    // take 51 to 56 and the blend takes 57, after all its inputs.
    const OffscreenPass* chain[] = {
        p.facemask.get(),      p.vertical_selective_blur.get(), p.horizontal_selective_blur.get(),
        p.highpass_skin.get(), p.vertical_box_blur.get(),       p.horizontal_box_blur.get()};
    for (int i = 0; i < 6; ++i) {
      // Camera and node are checked separately because both carry a sequence, and they have to
      // move together.
      EXPECT_EQ(chain[i]->camera->GetSequence(), s - 6 + i) << "pass " << i + 1 << " at " << s;
      EXPECT_EQ(chain[i]->node->GetSequence(), s - 6 + i) << "pass " << i + 1 << " at " << s;
    }
    EXPECT_EQ(p.blend->GetSequence(), s);
  }
}

TEST_F(SkinSmoothTest, TheBlendGetsStrengthAndFaceCountEveryFrameAndDisableHidesEverything) {
  // Two faces, so the count sent to the blend can't be mistaken for a plain yes or no.
  Feed(Result(2, 2));
  smooth.SetSkinSmoothStrength(0.8);
  smooth.Update(0.03, 100, frame);
  const SkinSmooth::Passes& p = smooth.passes();
  // The strength is set as a double and reaches the blend as a one-component float vector, so 0.8f
  // is the exact match.
  EXPECT_EQ(p.blend->render->GetParameter(render::UniformSlot("UNIFORM_SMOOTH_INTENSITY")),
            value::Value(maths::vector1(0.8f)));
  EXPECT_EQ(p.blend->render->GetParameter(render::UniformSlot("UNIFORM_FACE_NUM")),
            value::Value(maths::vector1(2.0f)));
  EXPECT_EQ(p.blend->render->GetParameter(render::UniformSlot("UNIFORM_INPUT_TEXTURE")), value::Value(frame));
  EXPECT_TRUE(p.blend->isshow);
  EXPECT_TRUE(p.highpass_skin->node->isshow);
  // Disable hides the passes without destroying them, so they can still be read through `p`
  // afterwards.
  smooth.Disable();
  EXPECT_EQ(smooth.face_num, 0);
  EXPECT_FALSE(p.blend->isshow);
  for (const OffscreenPass* pass : {static_cast<const OffscreenPass*>(p.facemask.get()),
                                    static_cast<const OffscreenPass*>(p.highpass_skin.get()),
                                    static_cast<const OffscreenPass*>(p.horizontal_box_blur.get())}) {
    EXPECT_FALSE(pass->node->isshow);
    EXPECT_FALSE(pass->camera->camera->isActivated());
  }
}

TEST(FaceMaskMesh, TheTableCoversTheVerticesAndBeginsWithItsFirstTriangles) {
  const std::vector<int>& indices = defined::TRIANGLE_INDICES();
  ASSERT_EQ(indices.size(), 3u * defined::TRIANGLE_NUM());
  // The first five triangles, three indices each. The table counts vertices from 0, one less than
  // the landmark numbers.
  const std::vector<int> first = {94, 13, 14, 38, 43, 68, 124, 123, 181, 3, 82, 57, 36, 66, 37};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), indices.begin()));
  std::vector<bool> used(defined::VERTEX_NUM, false);
  for (int i : indices) {
    // The range is asserted before `used` is written, and a failed assertion ends the test, so a
    // bad index never reaches the vector.
    ASSERT_GE(i, 0);
    ASSERT_LT(i, defined::VERTEX_NUM);
    used[static_cast<std::size_t>(i)] = true;
  }
  // The eyes are holes in the mask: their two inner landmarks (75 and 78) lie in no triangle; every
  // other vertex does.
  std::vector<int> unused;
  for (int i = 0; i < defined::VERTEX_NUM; ++i)
    if (!used[static_cast<std::size_t>(i)]) unused.push_back(i);
  EXPECT_EQ(unused, (std::vector<int>{74, 77}));
  // Texture coordinates go with vertices, not triangles, so the two vertices without a triangle
  // have theirs too.
  EXPECT_EQ(defined::STANDARD_FACE_MASK_TEX_COORD().size(), 2u * defined::VERTEX_NUM);
}

}  // namespace
}  // namespace glimmora::beauty
