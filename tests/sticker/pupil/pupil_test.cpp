// Pupil stickers: the material text and its alpha modes, the iris fan and its storage, the pairs
// that follow the people the iris detector finds, and the manager's life from LoadConfig to release.
#include <gtest/gtest.h>

#include "platform/tamrixcore/material_entity.h"
#include "pupil_fixture.h"
#include "render/nodes/default_scene.h"
#include "runtime/runtime.h"
#include "sticker/pupil/pupil_defined.h"
#include "sticker/pupil/pupil_render.h"

namespace glimmora::sticker::testing {
namespace {

using pupildefined::AlphaModeTuple;

// The vertex storage keeps half floats.
constexpr float kHalf = 1e-3f;

// The comparison is letter for letter, so the spellings ALPAH_MODE and ImageBlitTrasnparent, the
// double spaces and the missing newline after #END_DEFINE all count. The only part that varies is
// the tuple, placed straight after "ALPAH_MODE = ".
TEST(PupilMaterial, TheWholeTextIsTheTemplateWithTheTupleThenThePartsAndTheEnd) {
  const std::string expected =
      "#include \"comm:documents/material/shaders/coordinate.shader\"\n"
      "#include \"comm:documents/material/shaders/quadshader.shader\"\n"
      "#include \"comm:documents/material/shaders/billboardtransform.shader\"\n"
      "#include \"comm:documents/material/shaders/transform.shader\"\n"
      "#include \"comm:documents/material/shaders/sampling.shader\"\n"
      "#include \"comm:documents/material/shaders/outputs.shader\"\n"
      "#LIGHTING_AMBIENT_FORWARD_SINGLE    ImageBlitTrasnparent\n"
      "#LIGHTING_DIRECTION_FORWARD_SINGLE    ImageBlitTrasnparent\n"
      "#LIGHTING_POINT_FORWARD_SINGLE    ImageBlitTrasnparent\n"
      "#LIGHTING_SPOT_FORWARD_SINGLE    ImageBlitTrasnparent\n"
      "#MATERIAL_DEFINE ImageBlitTrasnparent\n"
      "RENDER_QUEUE = BACKGROUND + 1\n"
      "COLOR_MASK = COLOR_RGBA\n"
      "ALPAH_MODE = {ALPAH_BLEND, ONE, ONE, SRC_ALPHA, ONE}\n"
      "DRAW_MODE = { CULL_FACE_OFF, DEPTH_MASK_OFF, DEPTH_TEST_ON, DEPTH_FUNCTION_LESS }\n"
      "STENCIL_MODE = {STENCIL_OFF}\n"
      "VERTEX_SHADER = {\n"
      "\"QuadPositionShader\",\n"
      "\"Base2DCoordinate\",\n"
      "\"VertexOutput\",\n"
      "}\n"
      "FRAGMENT_SHADER = {\n"
      "\"Texture2DSampling\",\n"
      "\"FragmentOutput\",\n"
      "}\n"
      "#END_DEFINE";
  EXPECT_EQ(pupildefined::PupilMaterialText("{ALPAH_BLEND, ONE, ONE, SRC_ALPHA, ONE}"), expected);
  EXPECT_EQ(pupildefined::pupil_material_end, "#END_DEFINE");
  EXPECT_EQ(pupildefined::pupil_max_people, 3);
}

// The mode is matched exactly and with regard to case: "add" alone has its own tuple, while "ADD",
// an unknown name and an empty string all fall back to the normal one.
TEST(PupilMaterial, AlphaModesGiveTheirTuplesAndEveryOtherModeTheNormalOne) {
  const std::string normal = "{ ALPAH_BLEND, SRC_ALPHA, ONE_MINUS_SRC_ALPHA , SRC_ALPHA, ONE }";
  struct Case {
    const char* mode;
    std::string tuple;
  };
  for (const Case& c : {Case{"add", "{ALPAH_BLEND, ONE, ONE, SRC_ALPHA, ONE}"}, Case{"normal", normal},
                        Case{"screen", normal}, Case{"", normal}, Case{"ADD", normal}}) {
    EXPECT_EQ(AlphaModeTuple(c.mode), c.tuple) << c.mode;
  }
  EXPECT_EQ(pupildefined::defualt_alpha_mode, normal);
  EXPECT_EQ(pupildefined::PupilMaterialText(""), pupildefined::PupilMaterialText(normal))
      << "no tuple: the default one";
}

// An outline of 19 points around (cx, cy) spanning x from cx - 0.05 to cx + 0.05 and the centre.
detection::Points Outline(float cx, float cy) {
  // EyePoints puts point k at k * 360 / 19 degrees, so point 0 is the rightmost and point 9, at
  // about 170 degrees, lies near the left end.
  detection::Points points = EyePoints(cx, cy, 0.05f);
  // The two points change sides: 0 becomes the left end and 9 the right end. No other point
  // reaches a full 0.05 from cx, so these two alone fix the box's width at exactly 0.1, where the
  // bare circle would stop at about 0.0493 on the left.
  points[0].x = cx - 0.05f;  // the circle's point at angle 0 is at cx + 0.05; make the ends exact
  points[9].x = cx + 0.05f;
  return points;
}

// The fan is a plain triangle list with no shared vertices: 19 triangles of three give 57 entries,
// in the order outline point, centre, next outline point. The last triangle wraps round, k = 18
// joining point 18 to point 0.
TEST(PupilFan, EachOutlinePointMakesATriangleWithTheCentreAndTheNextPoint) {
  const detection::Points points = Outline(-0.15f, 0.3f);
  const PupilRender::Fan fan = PupilRender::MakeTriangelArray(points);
  ASSERT_EQ(fan.positions.size(), 57u);
  ASSERT_EQ(fan.coordinates.size(), 57u);
  for (std::size_t k = 0; k < 19; ++k) {
    EXPECT_EQ(fan.positions[3 * k], maths::vector4(points[k].x, points[k].y, 0, 1)) << k;
    EXPECT_EQ(fan.positions[3 * k + 1], maths::vector4(points[19].x, points[19].y, 0, 1)) << k;
    const auto& next = points[(k + 1) % 19];
    EXPECT_EQ(fan.positions[3 * k + 2], maths::vector4(next.x, next.y, 0, 1)) << k;
  }
}

// The horizontal coordinate is (x - minX) / width, and the vertical one is the same fraction of
// the height taken from 1, so it falls as y grows. The box comes from the 19 outline points alone;
// counting the centre in would stretch the frame whenever the centre is off the middle.
TEST(PupilFan, TextureCoordinatesSpanTheOutlinesBoxWithTheCentreLeftOut) {
  detection::Points points = Outline(-0.15f, 0.3f);
  // The outline spans x -0.2 .. -0.1; the centre lies off the middle and outside the box's y.
  points[19] = {-0.18f, 0.5f};
  const PupilRender::Fan fan = PupilRender::MakeTriangelArray(points);
  EXPECT_NEAR(fan.coordinates[0].x, 0.0f, 1e-5f) << "x = -0.2";
  EXPECT_NEAR(fan.coordinates[3 * 9].x, 1.0f, 1e-5f) << "x = -0.1";
  // (-0.18 + 0.2) / 0.1 = 0.2, the centre being measured against the outline's box like the other
  // vertices.
  EXPECT_NEAR(fan.coordinates[1].x, 0.2f, 1e-4f) << "the centre's own x";
  float minY = 1, maxY = -1;
  for (int k = 0; k < 19; ++k) minY = std::min(minY, points[k].y), maxY = std::max(maxY, points[k].y);
  // Nothing is clamped: with the centre at y 0.5 and a box of about 0.2502 to 0.3498, the
  // coordinate comes out near -1.51.
  EXPECT_NEAR(fan.coordinates[1].y, 1.0f - (0.5f - minY) / (maxY - minY), 1e-4f);
  // Height here means the 0.3 given to Outline, not the 0.5 the centre was moved to. Points k and
  // 19 - k mirror each other about 0.3, so point 0 sits midway in the box.
  EXPECT_NEAR(fan.coordinates[0].y, 0.5f, 1e-5f) << "the point at the centre's height is half way";
}

// A box without width or height would mean dividing by zero. The flat coordinate has to be 0 for
// all 57 vertices, the vertical one too, so it does not become 1 through the flip, and the other
// coordinate must stay finite.
TEST(PupilFan, AnOutlineOfOneXOrOneYGivesThatCoordinateZero) {
  struct Case {
    const char* what;
    bool sameX;
  };
  for (const Case& c : {Case{"one x", true}, Case{"one y", false}}) {
    detection::Points points = EyePoints(0, 0, 0.1f);
    // The conditional picks the member to overwrite. The centre, point 19, keeps its 0 and so lies
    // outside the flat box at 0.25, which is the case where an unguarded division would give an
    // infinity.
    for (int k = 0; k < 19; ++k) (c.sameX ? points[k].x : points[k].y) = 0.25f;
    const PupilRender::Fan fan = PupilRender::MakeTriangelArray(points);
    ASSERT_EQ(fan.coordinates.size(), 57u) << c.what;
    for (const auto& uv : fan.coordinates) {
      const float coordinate = c.sameX ? uv.x : uv.y;
      EXPECT_EQ(coordinate, 0.0f) << c.what;
      EXPECT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y)) << c.what;
    }
  }
}

// A triangle takes two outline points and a centre, so fewer than three points cannot make one;
// the answer is an empty fan.
TEST(PupilFan, TooFewPointsMakeNoFan) {
  for (std::size_t n : {0u, 1u, 2u})
    EXPECT_TRUE(PupilRender::MakeTriangelArray(detection::Points(n, {0.1f, 0.1f})).positions.empty()) << n;
}

// These tests build a PupilRender directly, so they take the sticker base without the detector,
// camera and manager that PupilTest sets up.
class PupilRenderTest : public StickerTest {};

// The constructor's 120 counts triangles, giving 120 * 3 = 360 vertices and as many indices. As
// the fan shares no vertices, index i is simply i, which is why an update needs to write vertices
// only.
TEST_F(PupilRenderTest, StorageIsMadeOnceAtFullCapacityAndOnlyTheUsedRangeIsRewritten) {
  PupilRender render(120);
  ASSERT_TRUE(render.node);
  EXPECT_EQ(render.node->GetName(), "PupilRender");
  EXPECT_EQ(render.node->GetHostScene(), render::GetDefaultScene());
  EXPECT_EQ(render.vertexstream->ReservedVertices(), 360u);
  EXPECT_EQ(render.vertexstream->GetVertexCount(), 360u);
  ASSERT_EQ(render.indexstream->GetIndicesCount(), 360u);
  EXPECT_EQ(render.indexstream->GetIndicesType(), tamrixcore::IT_UINT16);
  for (std::uint32_t i = 0; i < 360; ++i) ASSERT_EQ(render.indexstream->Indices()[i], i);

  const detection::Points points = EyePoints(0.2f, -0.1f, 0.1f);
  render.Update(points);
  // The range counts from 1 and covers the 57 vertices of the 19 triangles, out of the 360
  // reserved.
  EXPECT_EQ(render.vertexstream->DirtyRange(), std::make_pair(std::int64_t{1}, std::int64_t{57}));
  const auto* position = render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_TRUE(position);
  EXPECT_EQ(position->data.size(), 360u * 4) << "no storage was added";
  EXPECT_NEAR(position->data[0], points[0].x, kHalf);
  EXPECT_NEAR(position->data[1], points[0].y, kHalf);
  EXPECT_FLOAT_EQ(position->data[3], 1.0f);
  // Each position takes four floats, so vertex n starts at data[4 * n]: 4 is the second vertex,
  // the centre in the fan's order, and 57 * 4 is the first vertex after the fan.
  EXPECT_NEAR(position->data[4], 0.2f, kHalf) << "the second vertex is the centre";
  EXPECT_EQ(position->data[57 * 4], 0.0f) << "slots beyond the range keep their zeros";
  EXPECT_EQ(render.indexstream->Indices().size(), 360u) << "the indices never change";
}

TEST_F(PupilRenderTest, TheMaterialIsMadeFromTheTextAndVisibilityIsTheShowProperty) {
  PupilRender render(120);
  render.SetupMaterial(AlphaModeTuple("add"));
  ASSERT_TRUE(render.render->GetMaterial(1));
  EXPECT_EQ(render.render->GetMaterial(1)->GetText(),
            pupildefined::PupilMaterialText("{ALPAH_BLEND, ONE, ONE, SRC_ALPHA, ONE}"));
  // Both values are set in turn, so the test does not depend on whether a new render starts out
  // shown.
  render.SetShow(true);
  EXPECT_TRUE(render.render->IsRenderProperty(tamrixcore::RP_SHOW));
  render.SetShow(false);
  EXPECT_FALSE(render.render->IsRenderProperty(tamrixcore::RP_SHOW));
  render.Destroy();
  EXPECT_TRUE(render.node->isReleased());
}

// SetUp has already registered the detector and called Initialize, so only the result is checked
// here. Initialize hands over a judge that returns a single true, but makes no pairs and leaves
// isInitialized false; both wait for LoadConfig.
TEST_F(PupilTest, InitializeAsksTheIrisDetectorToRunOnEveryFrame) {
  ASSERT_TRUE(detector->judge);
  EXPECT_EQ(detector->judge->body({}), value::Values{value::Bool(true)});
  EXPECT_FALSE(manager.isInitialized);
  EXPECT_TRUE(manager.pupils.empty());
  EXPECT_EQ(manager.maincamera, camera);
}

// A missing "pupil" key is not a failure. LoadConfig still makes the three hidden pairs, but
// isInitialized stays false, and that is what makes Update return without showing a pair or
// logging, even with a person's points waiting.
TEST_F(PupilTest, AConfigurationWithoutPupilIsTrueAndSwitchesNoDetectorOn) {
  EXPECT_TRUE(manager.LoadConfig(WriteConfig(R"({"other": 1})")));
  EXPECT_FALSE(manager.isInitialized);
  EXPECT_FALSE(detector->mark);
  ASSERT_EQ(manager.pupils.size(), 3u) << "the pairs are made all the same";
  for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(Shown(i)) << i;
  detector->points = PeoplePoints(1);
  // Drops what loading logged, so that the empty log below speaks for Update alone.
  log.Clear();
  manager.Update(0.03);
  EXPECT_FALSE(Shown(0)) << "an uninitialised module does nothing";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(PupilTest, LoadingAPupilSwitchesTheDetectorOnAndSaysSoOnEveryFrame) {
  WriteFrames("eye", 3);
  ASSERT_TRUE(manager.LoadConfig(WriteConfig(R"({"pupil": {"left": )" + Eye("eye") + "}}")));
  EXPECT_TRUE(manager.isInitialized);
  EXPECT_TRUE(detector->mark);
  EXPECT_EQ(log.Count("isInitialized IS TRUE"), 1u);
  detector->points = PeoplePoints(1);
  manager.Update(0.03);
  manager.Update(0.03);
  // One line from LoadConfig and one from each of the two updates.
  EXPECT_EQ(log.Count("isInitialized IS TRUE"), 3u);

  // Release undoes the load: flag off, detector off, pairs gone. TearDown calls it again
  // afterwards, so ReleaseResource has to stand a second call with no pairs left.
  manager.ReleaseResource();
  EXPECT_FALSE(manager.isInitialized);
  EXPECT_FALSE(detector->mark);
  EXPECT_TRUE(manager.pupils.empty());
  log.Clear();
  manager.Update(0.03);
  EXPECT_TRUE(log.Lines().empty()) << "after release Update is silent";
}

// The number of people is the point count divided by 40, rounded down and held to three pairs: 160
// points would be four people but show three, 50 show one, and 39 show none.
TEST_F(PupilTest, EachPersonShowsItsPairAndThePairsOfPeopleNotFoundAreHidden) {
  WriteFrames("eye", 3);
  ASSERT_TRUE(manager.LoadConfig(
      WriteConfig(R"({"pupil": {"left": )" + Eye("eye") + R"(, "right": )" + Eye("eye") + "}}")));
  struct Case {
    std::size_t points;
    std::vector<bool> shown;
  };
  // The cases run in order on one manager, so the counts rise and fall and the same pairs must
  // both appear and disappear again.
  for (const Case& c :
       {Case{40, {true, false, false}}, Case{160, {true, true, true}}, Case{80, {true, true, false}},
        Case{0, {false, false, false}}, Case{50, {true, false, false}}, Case{39, {false, false, false}}}) {
    detection::Points points = PeoplePoints(4);
    points.resize(c.points);
    detector->points = points;
    manager.Update(0.03);
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(Shown(i), c.shown[i]) << c.points << " points, pair " << i + 1;
      EXPECT_EQ(Shown(i, true), c.shown[i]) << c.points << " points, pair " << i + 1 << " right";
    }
  }
}

// The four people stand at different heights and their eyes at x -0.3 and 0.3, so a pair reading
// another person's points, or swapping its eyes, lands on a wrong centre.
TEST_F(PupilTest, EachPairFollowsItsOwnPersonsPointsLeftThenRight) {
  WriteFrames("eye", 3);
  ASSERT_TRUE(manager.LoadConfig(
      WriteConfig(R"({"pupil": {"left": )" + Eye("eye") + R"(, "right": )" + Eye("eye") + "}}")));
  const detection::Points points = PeoplePoints(4);
  detector->points = points;
  manager.Update(0.03);
  for (std::size_t i = 0; i < 3; ++i) {
    for (bool right : {false, true}) {
      const pupil& pair = *manager.pupils[i];
      const auto& eye = right ? pair.right_pupil_sequenceanimation : pair.left_pupil_sequenceanimation;
      const auto* position = eye->render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION);
      // Person i owns 40 points from i * 40, the left eye's 20 first, and each eye ends with its
      // centre. For pair 2 the centres are points 59 and 79.
      const maths::vector2& centre = points[i * 40 + (right ? 39 : 19)];
      EXPECT_NEAR(position->data[4], centre.x, kHalf) << "pair " << i + 1 << (right ? " right" : " left");
      EXPECT_NEAR(position->data[5], centre.y, kHalf) << "pair " << i + 1 << (right ? " right" : " left");
    }
  }
}

// No answer differs from an empty one: an empty point list hides the pairs, while nullopt leaves
// visibility, vertices and playing time as they were.
TEST_F(PupilTest, NoAnswerFromTheDetectorChangesNothing) {
  WriteFrames("eye", 3);
  ASSERT_TRUE(
      manager.LoadConfig(WriteConfig(R"({"pupil": {"left": )" + Eye("eye", R"(, "loop": true)") + "}}")));
  detector->points = PeoplePoints(2);
  manager.Update(0.03);
  const auto& eye = *manager.pupils[0]->left_pupil_sequenceanimation;
  const double played = eye.imagereader->fields().accTime;
  // This is a copy of the floats; a reference would compare the live storage with itself after the
  // second update.
  const auto before = eye.render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data;

  detector->points.reset();
  log.Clear();
  manager.Update(0.03);
  EXPECT_TRUE(log.Contains("Iris detect result is null"));
  EXPECT_TRUE(Shown(0));
  EXPECT_TRUE(Shown(1));
  EXPECT_FALSE(Shown(2));
  EXPECT_EQ(eye.imagereader->fields().accTime, played) << "no animation advances";
  EXPECT_EQ(eye.render.vertexstream->Find(tamrixcore::ATTRIBUTE_POSITION)->data, before);
}

TEST_F(PupilTest, WithoutAnIrisDetectorEveryFrameSaysThereIsNoResult) {
  // SetUp registered the detector, so it is taken out before loading. LoadConfig must still
  // succeed, and the lack of a detector shows up in Update, through the same message as a missing
  // answer.
  runtime::Current().Get<detection::faceseg>().UnRegisterSeg(kIris, detector);
  WriteFrames("eye", 3);
  ASSERT_TRUE(manager.LoadConfig(WriteConfig(R"({"pupil": {"left": )" + Eye("eye") + "}}")));
  manager.Update(0.03);
  EXPECT_TRUE(log.Contains("Iris detect result is null"));
}

// Left gives only the required keys and so shows the defaults, right sets the optional ones. File
// patterns stay relative, the folder being the one that holds config.json, and an fps above 30 is
// lowered to 30 while 12 is kept.
TEST_F(PupilTest, EyeKeysGiveThePlayAndItsDefaults) {
  WriteFrames("l", 3);
  WriteFrames("r", 3);
  WriteFrames("ra", 3);
  ASSERT_TRUE(manager.LoadConfig(WriteConfig(
      R"({"pupil": {"left": {"textures_rgb": "l/l_%03d.png", "fps": 60},
                    "right": {"textures_rgb": "r/r_%03d.png", "textures_alpha": "ra/ra_%03d.png",
                              "fps": 12, "loop": true, "begin": 0, "alpha_mode": "add"}}})")));
  // One description serves all the pairs, so each is checked for the same settings.
  for (const auto& pair : manager.pupils) {
    const auto& left = *pair->left_pupil_sequenceanimation;
    const auto& right = *pair->right_pupil_sequenceanimation;
    EXPECT_EQ(left.played.folder, folder.path().string());
    EXPECT_EQ(left.played.colourFormat, "l/l_%03d.png");
    EXPECT_EQ(left.played.alphaFormat, std::nullopt);
    EXPECT_EQ(left.played.firstFrame, 1) << "no begin: frame file 1";
    EXPECT_FALSE(left.played.repeat) << "no loop: once";
    EXPECT_EQ(left.imagereader->fields().fps, 30.0) << "fps 60 plays at 30";
    EXPECT_EQ(right.played.alphaFormat, "ra/ra_%03d.png");
    EXPECT_EQ(right.played.firstFrame, 0);
    EXPECT_TRUE(right.played.repeat);
    EXPECT_EQ(right.imagereader->fields().fps, 12.0);
    EXPECT_EQ(left.render.render->GetMaterial(1)->GetText(),
              pupildefined::PupilMaterialText(pupildefined::defualt_alpha_mode));
    EXPECT_EQ(right.render.render->GetMaterial(1)->GetText(),
              pupildefined::PupilMaterialText("{ALPAH_BLEND, ONE, ONE, SRC_ALPHA, ONE}"));
  }
}

// An eye left out of the configuration still has its render object and gets its vertices, but
// without an imagereader or a material it has nothing to draw. Code that walks the pairs must
// therefore expect a null imagereader.
TEST_F(PupilTest, AOneEyedConfigurationPlaysThatEyeOnlyAndTheOtherFollowsItsPointsDark) {
  WriteFrames("eye", 3);
  ASSERT_TRUE(manager.LoadConfig(WriteConfig(R"({"pupil": {"right": )" + Eye("eye") + "}}")));
  detector->points = PeoplePoints(1);
  manager.Update(0.03);
  const pupil& pair = *manager.pupils[0];
  EXPECT_FALSE(pair.left_pupil_sequenceanimation->imagereader) << "the left eye never plays";
  EXPECT_FALSE(pair.left_pupil_sequenceanimation->render.render->GetMaterial(1)) << "nor has a material";
  EXPECT_TRUE(pair.right_pupil_sequenceanimation->imagereader);
  EXPECT_EQ(pair.left_pupil_sequenceanimation->render.vertexstream->DirtyRange().second, 57)
      << "the dark eye still follows its points";
}

// Each eye lacks one of the two required keys, left the frames and right the rate. Neither stops
// the load: it returns true, the module runs, and Update has to cope with eyes that never started.
TEST_F(PupilTest, AnEyeWithoutFramesOrRateIsLoggedAndStaysDark) {
  ASSERT_TRUE(manager.LoadConfig(
      WriteConfig(R"({"pupil": {"left": {"fps": 10}, "right": {"textures_rgb": "x%03d.png"}}})")));
  EXPECT_TRUE(manager.isInitialized);
  EXPECT_TRUE(log.Contains("the left eye needs textures_rgb and fps"));
  EXPECT_TRUE(log.Contains("the right eye needs textures_rgb and fps"));
  detector->points = PeoplePoints(1);
  manager.Update(0.03);
  EXPECT_FALSE(manager.pupils[0]->left_pupil_sequenceanimation->imagereader);
}

TEST_F(PupilTest, AOneShotSequenceEndsOnTheEmptyImage) {
  WriteFrames("eye", 3);  // frames 1 and 2 from begin 1: 0.2 s at 10 fps
  ASSERT_TRUE(manager.LoadConfig(WriteConfig(R"({"pupil": {"left": )" + Eye("eye") + "}}")));
  detector->points = PeoplePoints(1);
  auto& eye = *manager.pupils[0]->left_pupil_sequenceanimation;
  // A zero step asks for the first frame without using up playing time; Settle lets the pending
  // load finish, and the second zero step takes the frame up.
  manager.Update(0);
  Settle();
  manager.Update(0);
  ASSERT_NE(eye.GetCurrentTexture().first, render::emptyimage::GetImage(runtime::Current()))
      << "the first frame shows";
  // Two steps of 0.1 cover the 0.2 s of play. The limit of six leaves room for late frames and
  // keeps the loop from running forever if playing never ends.
  for (int i = 0; i < 6 && eye.playing; ++i) {
    manager.Update(0.1);
    Settle();
  }
  EXPECT_FALSE(eye.playing);
  EXPECT_EQ(eye.GetCurrentTexture().first, render::emptyimage::GetImage(runtime::Current()));
  EXPECT_EQ(eye.GetCurrentTexture().second, render::emptyimage::GetImage(runtime::Current()));
  // A further update after the end must not bring back the last frame or start over.
  manager.Update(0.1);
  EXPECT_EQ(eye.GetCurrentTexture().first, render::emptyimage::GetImage(runtime::Current()))
      << "and stays so";
}

}  // namespace
}  // namespace glimmora::sticker::testing
