// Face liquify: the templates and the lens geometry of the two subjects, the grid, and the FaceEditor
// behaviour's lens parameters over synthetic faces (the human template's landmarks moved on the view),
// its picture binding, its shared subject and what it hands the editor's face-liquify panel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "behaviors/tressel3/face_editor_behavior.h"
#include "behaviors/tressel3/liquify_config.h"
#include "behaviors/tressel3/liquify_function.h"
#include "bundle_loading/bundle_loader.h"
#include "core/behavior/behavior_loader.h"
#include "core/bundle/bundle_system.h"
#include "core/global_flags.h"
#include "core/members/member_register.h"
#include "platform/corelib/file_system.h"
#include "platform/corelib/log.h"
#include "platform/editor/face_liquify_manager.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/material_entity.h"
#include "platform/tamrixcore/metadata.h"
#include "platform/tamrixcore/scene.h"
#include "platform/tamrixcore/script_component.h"
#include "platform/tamrixcore/texture_entity.h"
#include "runtime/runtime.h"
#include "testing/temp_dir.h"
#include "testing/test_class.h"

namespace glimmora::behaviors::tressel3 {
namespace {

using corelib::LogCapture;
using tamrixcore::FaceLiquifyComponent;
using tamrixcore::NodePtr;

// The view is upright, so its height over width is 640 / 360, about 1.78. Lens sizes depend on
// whether that ratio is above or below 1.
constexpr float kW = 360.0f, kH = 640.0f;

// ---------------------------------------------------------------- templates and geometry

TEST(LiquifyTemplates, LimitsCountsAndTheSettledValues) {
  EXPECT_EQ(kMaxFaceId, 3);
  EXPECT_EQ(kMaxLens, 6);
  const LiquifySubject& human = HumanSubject();
  const LiquifySubject& cat = CatSubject();
  EXPECT_EQ(human.num_lmks, 106);
  EXPECT_EQ(cat.num_lmks, 32);
  EXPECT_EQ(human.size, glm::dvec2(400, 600));
  EXPECT_EQ(cat.size, glm::dvec2(506, 512));
  // Compares addresses, not contents: a lookup by name gives the very object the accessor returns,
  // and an unknown name gives null.
  EXPECT_EQ(&HumanSubject(), SubjectNamed("human"));
  EXPECT_EQ(&CatSubject(), SubjectNamed("cat"));
  EXPECT_EQ(SubjectNamed("dog"), nullptr);
  ASSERT_EQ(human.landmarks.size(), 106u);
  ASSERT_EQ(cat.landmarks.size(), 32u);
  const std::vector<std::pair<int, glm::dvec2>> settled = {{0, {59.595343017578124, 230.440185546875}},
                                                           {16, {197.3503662109375, 458.4033203125}},
                                                           {32, {336.5367431640625, 234.9862548828125}},
                                                           {37, {168.5423095703125, 202.0673095703125}},
                                                           {105, {264.58779296875, 243.2258544921875}}};
  // Compared without a tolerance, so a change in the last digit of a stored landmark fails here.
  for (const auto& [id, p] : settled) EXPECT_EQ(human.landmarks[static_cast<std::size_t>(id)], p) << id;
  const std::vector<std::pair<int, glm::dvec2>> catPoints = {
      {0, {251, 66}}, {7, {158, 406}}, {15, {168, 257}}, {23, {253, 294}}, {30, {14, 2}}, {31, {477, 0}}};
  for (const auto& [id, p] : catPoints) EXPECT_EQ(cat.landmarks[static_cast<std::size_t>(id)], p) << id;
  for (const glm::dvec2& p : human.landmarks) {
    EXPECT_TRUE(p.x >= 0 && p.x <= 400 && p.y >= 0 && p.y <= 600) << "on the picture";
  }

  // What is expected of a subject's triangle list: its length, how many different landmark ids it
  // refers to, and the triangles at its two ends, which would show a list that was shifted or cut
  // short.
  struct Rows {
    const LiquifySubject& subject;
    std::size_t count, used;
    std::vector<std::array<int, 3>> first;
    std::array<int, 3> last;
  };
  for (const Rows& rows :
       {Rows{human, 139, 86, {{0, 33, 52}, {1, 0, 52}, {2, 1, 52}, {4, 2, 52}}, {37, 38, 43}},
        Rows{cat, 48, 32, {{0, 1, 17}, {1, 18, 17}, {1, 2, 18}, {1, 31, 2}}, {26, 27, 29}}}) {
    SCOPED_TRACE(std::string(rows.subject.name));
    ASSERT_EQ(rows.subject.triangles.size(), rows.count);
    for (std::size_t i = 0; i < rows.first.size(); ++i) EXPECT_EQ(rows.subject.triangles[i], rows.first[i]);
    EXPECT_EQ(rows.subject.triangles.back(), rows.last);
    std::set<int> used;
    for (const auto& t : rows.subject.triangles) {
      // Three different corners, each a landmark of the template. A repeated id would make a
      // triangle without area.
      EXPECT_TRUE(t[0] != t[1] && t[1] != t[2] && t[0] != t[2]);
      for (int id : t) {
        EXPECT_TRUE(id >= 0 && id < rows.subject.num_lmks);
        used.insert(id);
      }
    }
    // The human triangles refer to 86 of the 106 landmarks, so some landmarks belong to no
    // triangle. The cat's refer to all 32.
    EXPECT_EQ(used.size(), rows.used);
  }
}

TEST(LiquifyTemplates, TheMirrorMapsAreTheirOwnInverses) {
  // Pairs must swap in both directions and the ids in the second list must map to themselves.
  // These lists are a sample; the loop over num_lmks checks every id by mirroring it twice.
  struct Case {
    const LiquifySubject& subject;
    std::vector<std::pair<int, int>> pairs;
    std::vector<int> themselves;
  };
  const std::vector<Case> cases = {
      {HumanSubject(),
       {{0, 32},  {5, 27},  {15, 17}, {33, 42}, {37, 38},  {47, 51}, {48, 50},   {52, 61},  {55, 58},
        {56, 63}, {57, 62}, {64, 71}, {67, 68}, {72, 75},  {74, 77}, {78, 79},   {80, 81},  {82, 83},
        {84, 90}, {86, 88}, {91, 95}, {92, 94}, {96, 100}, {97, 99}, {101, 103}, {104, 105}},
       {16, 43, 44, 45, 46, 49, 87, 93, 98, 102}},
      {CatSubject(),
       {{1, 11}, {5, 7}, {12, 19}, {13, 18}, {14, 17}, {15, 20}, {16, 21}, {22, 24}, {26, 28}, {30, 31}},
       {0, 6, 23, 25, 27, 29}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.subject.name));
    // Mirror is asked for each id below, so the map needs one entry per landmark.
    ASSERT_EQ(c.subject.point_mirror.size(), static_cast<std::size_t>(c.subject.num_lmks));
    for (int id = 0; id < c.subject.num_lmks; ++id)
      EXPECT_EQ(c.subject.Mirror(c.subject.Mirror(id)), id) << id;
    for (const auto& [a, b] : c.pairs) {
      EXPECT_EQ(c.subject.Mirror(a), b);
      EXPECT_EQ(c.subject.Mirror(b), a);
    }
    for (int id : c.themselves) EXPECT_EQ(c.subject.Mirror(id), id);
  }
}

// A face: the template's landmarks (human: scaled by `scale`, moved by `offset`), or any list.
LandmarkSet HumanFaces(std::vector<glm::dvec2> offsets, double scale = 0.5, std::vector<double> rolls = {}) {
  LandmarkSet set;
  set.num_face = static_cast<int>(offsets.size());
  for (std::size_t f = 0; f < offsets.size(); ++f) {
    // Faces lie one after another in a single list, so landmark k of face f is entry f * 106 + k.
    // Landmark 52 of the second face is entry 158.
    for (const glm::dvec2& p : HumanSubject().landmarks) set.all_lmks.push_back(p * scale + offsets[f]);
    // Each face adds three angles, with the roll in the middle. A face with no roll given gets 0,
    // so the list always holds three numbers per face.
    set.all_pry.insert(set.all_pry.end(), {0.0, f < rolls.size() ? rolls[f] : 0.0, 0.0});
  }
  return set;
}

// For a human face the stretch is 1 + (intensity - 1) * cos(roll). With intensity 1.4 a roll of 60
// degrees gives 1 + 0.4 * 0.5 = 1.2, 90 degrees leaves no stretch, and 180 degrees turns it into a
// squeeze of 0.6.
TEST(LiquifyGeometry, StretchFollowsTheRollOfAHumanFaceAndNotOfACat) {
  const std::vector<std::pair<double, double>> rolls = {
      {0, 1.4}, {60, 1.2}, {90, 1.0}, {180, 0.6}, {-60, 1.2}};
  for (const auto& [roll, want] : rolls) {
    // The tilted face is the second one and the first has roll 0, so reading the angle of the
    // wrong face would give 1.4 for each roll and fail.
    const LandmarkSet set = HumanFaces({{0, 0}, {10, 10}}, 0.5, {0.0, roll});
    const glm::dvec2 s = GetScaleRatios(HumanSubject(), 1, 1.4, 0.8, set);
    EXPECT_NEAR(s.x, want, 1e-12) << roll;
    EXPECT_NEAR(s.y, 1 + (0.8 - 1) * std::cos(roll * std::numbers::pi / 180), 1e-12) << roll;
    const glm::dvec2 c = GetScaleRatios(CatSubject(), 1, 1.4, 0.8, set);
    EXPECT_EQ(c, glm::dvec2(1.4, 0.8)) << "a cat's stretches are its intensities";
  }
}

TEST(LiquifyGeometry, PlaneCoordinates) {
  const LandmarkSet set = HumanFaces({{30, 40}});
  const auto& L = set.all_lmks;
  // The plane's origin is landmark 43, and its first axis runs from landmark 74 to landmark 77.
  // The distance from 45 to 43 sets the length of the second axis.
  const glm::dvec2 between = L[43], nose = L[45], dx = L[77] - L[74];
  EXPECT_EQ(*GetPlaneCoor(HumanSubject(), 0, L, {0, 0}), between);
  // The unit vector at right angles to the eye axis. It divides by the eye distance, so it exists
  // only while the two eyes lie apart.
  const glm::dvec2 n = glm::dvec2(-dx.y, dx.x) / glm::length(dx);
  // The vector from nose to between-eyes point, made 2.6 times as long. Only its part along n is
  // used below, so a nose that sits off to one side does not skew the plane.
  const glm::dvec2 e = (between - nose) * 2.6;
  for (const glm::dvec2 w : {glm::dvec2(0.3, 0.2), glm::dvec2(-0.7, 1.0), glm::dvec2(1.0, -0.4)}) {
    const glm::dvec2 p = *GetPlaneCoor(HumanSubject(), 0, L, w);
    // Changing the sign of the first coordinate alone must give the mirrored point. The lens
    // mirror of the plane mode relies on this.
    const glm::dvec2 q = *GetPlaneCoor(HumanSubject(), 0, L, {-w.x, w.y});
    EXPECT_NEAR(glm::length(p - (between + w.x * dx + w.y * glm::dot(e, n) * n)), 0.0, 1e-9);
    // The reflection across the line through the between-eyes point along n.
    const glm::dvec2 r = p - between;
    // Keeps the part of r along n and turns round the rest: 2 * (r·n) * n - r.
    const glm::dvec2 reflected = between + 2 * glm::dot(r, n) * n - r;
    EXPECT_NEAR(glm::length(q - reflected), 0.0, 1e-9);
  }
  // The cat's between-eyes point is its eyes' midpoint.
  std::vector<glm::dvec2> cat(CatSubject().landmarks.begin(), CatSubject().landmarks.end());
  // Landmarks 16 and 21 are a mirror pair of the cat's template, so their midpoint takes the place
  // of the single landmark used for a human.
  EXPECT_EQ(*GetPlaneCoor(CatSubject(), 0, cat, {0, 0}), (cat[16] + cat[21]) / 2.0);
}

TEST(LiquifyGeometry, DirectionAndRadiusRatio) {
  LandmarkSet set = HumanFaces({{0, 0}});
  auto& L = set.all_lmks;
  L[74] = {100, 200};
  L[77] = {200, 210};  // the right eye 10 pixels lower at 100 pixels' distance
  const std::optional<LensFrame> frame = GetFaceDirXAndRadiusRatio(HumanSubject(), 0, 0.5, 2.0, 180, set);
  ASSERT_TRUE(frame);
  // The eye vector is (100, 10) with length about 100.499, which gives 0.99504 and 0.099504. The
  // second part comes out negative because pixels count downwards while the direction counts
  // upwards.
  EXPECT_NEAR(frame->direction.x, 0.99504, 1e-5);
  EXPECT_NEAR(frame->direction.y, -0.099504, 1e-6);
  // The face's width is the mean of two distances, each between a landmark and its mirror: 55 to
  // 58 and 52 to 61.
  const double lengthX = (glm::length(L[55] - L[58]) + glm::length(L[52] - L[61])) / 2;
  const double lengthY = 2.5 * glm::length(L[43] - L[45]);
  // Each coefficient scales its own length, here 0.5 for the width and 2.0 for the height, and
  // both are divided by the same 180 passed in.
  EXPECT_NEAR(frame->radiusRatio.x, lengthX * 0.5 / 180, 1e-12);
  EXPECT_NEAR(frame->radiusRatio.y, lengthY * 2.0 / 180, 1e-12);
  // Eyes in one place: no direction, no plane.
  L[77] = L[74];
  // With a zero eye vector there is nothing to normalise, so both functions give an empty result
  // and not a point built from a division by zero. Callers must check before they dereference.
  EXPECT_FALSE(GetFaceDirXAndRadiusRatio(HumanSubject(), 0, 1, 1, 180, set));
  EXPECT_FALSE(GetPlaneCoor(HumanSubject(), 0, L, {0.5, 0.5}));
}

TEST(LiquifyGeometry, BarycentricPointsMirrorsAndTheSecondFace) {
  const LandmarkSet set = HumanFaces({{0, 0}, {200, 100}});
  const auto& L = set.all_lmks;
  EXPECT_EQ(*GetBarycentricCoor(HumanSubject(), 0, L, {52, 55, 74}, {1, 0, 0}), L[52]);
  const LiquifySubject& h = HumanSubject();
  // A mirrored triangle is written back to front, so its weights must be reversed too. The weight
  // of landmark 52 moves from the first place to the last and falls on its mirror, 61.
  EXPECT_EQ(*GetBarycentricCoor(h, 0, L, {h.Mirror(74), h.Mirror(55), h.Mirror(52)}, {0, 0, 1}), L[61])
      << "the mirror image sits on the landmark's mirror";
  EXPECT_EQ(*GetBarycentricCoor(h, 1, L, {52, 55, 74}, {1, 0, 0}), L[106 + 52])
      << "face 2 starts at entry 106";
  // The weights are used as they are. With (2, 2, 2) the result is twice the sum of the corners,
  // well away from the triangle.
  EXPECT_EQ(*GetBarycentricCoor(h, 0, L, {0, 1, 2}, {2, 2, 2}), 2.0 * (L[0] + L[1] + L[2]))
      << "not normalised";
  EXPECT_FALSE(GetBarycentricCoor(h, 2, L, {0, 1, 2}, {1, 0, 0})) << "no third face";
  // The list holds 212 entries, so entry 106 exists, but it belongs to the second face. The id is
  // checked against the template's 106 landmarks and not against the list's length.
  EXPECT_FALSE(GetBarycentricCoor(h, 0, L, {0, 1, 106}, {1, 0, 0})) << "an id outside the template";
  std::vector<glm::dvec2> cats;
  for (int f = 0; f < 2; ++f)
    for (const glm::dvec2& p : CatSubject().landmarks) cats.push_back(p + glm::dvec2(f * 1000.0));
  // The step between faces is the subject's own landmark count, 32 here. Using the human 106 would
  // run past the 64 entries.
  EXPECT_EQ(*GetBarycentricCoor(CatSubject(), 1, cats, {3, 4, 5}, {1, 0, 0}), cats[32 + 3])
      << "face 2 at entry 32";
}

TEST(LiquifyGrid, CellsVerticesIndicesAndTextureRanges) {
  const double a = 1920.0 / 1080.0;
  // 60 * 1920 / 1080 is 106.67, cut down to 106 rows. That gives 61 * 107 = 6527 vertices and 60 *
  // 106 * 6 = 38160 indices.
  const auto grid = tamrixcore::TesslateGivenPart(60, static_cast<int>(std::floor(60 * a)), false, true,
                                                  {-0.25f, 0.25f}, {-0.25f, 0.25f});
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->vertices->GetVertexCount(), 61u * 107u);
  EXPECT_EQ(grid->indices->GetIndicesCount(), 38160u);
  EXPECT_EQ(grid->indices->GetIndicesType(), tamrixcore::IT_UINT16);
  const auto* uv = grid->vertices->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  const auto* position = grid->vertices->Find(tamrixcore::ATTRIBUTE_POSITION);
  ASSERT_TRUE(uv && position);
  EXPECT_EQ(uv->storedType, tamrixcore::DT_HALF_FLOAT);
  EXPECT_EQ(position->components, 4);
  EXPECT_EQ(uv->data[0], 0.0f);
  // Each vertex has two texture numbers, so entry 2 * 60 is u at the last vertex of the first row.
  EXPECT_EQ(uv->data[2 * 60], 1.0f) << "u spans 0 to 1";
  // The first cell's triangles (a, b, c), (a, c, d).
  const std::vector<std::uint32_t> first(grid->indices->Indices().begin(),
                                         grid->indices->Indices().begin() + 6);
  // Rows are 61 vertices apart. The first cell's corners are a = 0, b = 61 below it in the list, c
  // = 62 and d = 1, and both triangles start at a.
  EXPECT_EQ(first, (std::vector<std::uint32_t>{0, 61, 62, 0, 62, 1}));
  // Positions (x, y, 0, 1), flat (x, 0, y, 1); v by flip.
  struct Case {
    bool flat, flip;
    maths::vector2 x, y;
  };
  for (const Case& c :
       {Case{false, true, {-0.5f, 0.5f}, {-0.25f, 0.75f}}, Case{true, false, {0.0f, 0.2f}, {-0.1f, 0.3f}}}) {
    const auto g = tamrixcore::TesslateGivenPart(4, 2, c.flat, c.flip, c.x, c.y);
    ASSERT_TRUE(g);
    const auto& p = g->vertices->Find(tamrixcore::ATTRIBUTE_POSITION)->data;
    const auto& t = g->vertices->Find(tamrixcore::ATTRIBUTE_COORDNATE0)->data;
    // A grid of 4 by 2 cells has 5 * 3 = 15 vertices, so the last one has index 14.
    const std::size_t last = (5 * 3 - 1);
    EXPECT_NEAR(p[0], c.x.x, 1e-3);
    // A flat grid puts its second range into the third component and leaves the second at 0; an
    // upright one does it the other way round.
    EXPECT_NEAR(p[c.flat ? 2 : 1], c.y.x, 1e-3);
    EXPECT_EQ(p[c.flat ? 1 : 2], 0.0f);
    EXPECT_EQ(p[3], 1.0f);
    EXPECT_NEAR(p[4 * last], c.x.y, 1e-3);
    EXPECT_NEAR(p[4 * last + (c.flat ? 2 : 1)], c.y.y, 1e-3);
    // v is (y + 1) / 2, taken from the row itself when flipped and from the opposite end of the
    // range otherwise. The range -0.25 to 0.75 with flip gives 0.375 at the first row and 0.875 at
    // the last. The range -0.1 to 0.3 without it gives 0.65 and then 0.45.
    EXPECT_NEAR(t[1], c.flip ? (c.y.x + 1) / 2 : (c.y.y + 1) / 2, 1e-3) << "v at the first row";
    EXPECT_NEAR(t[2 * last + 1], c.flip ? (c.y.y + 1) / 2 : (c.y.x + 1) / 2, 1e-3) << "v at the last row";
    EXPECT_EQ(t[2 * last], 1.0f);
  }
  EXPECT_FALSE(tamrixcore::TesslateGivenPart(0, 4, false, true, {0, 1}, {0, 1}));
  // 301 * 301 is 90601 vertices, while a 16-bit index can name 65536. The call gives no grid
  // rather than indices that wrap around.
  EXPECT_FALSE(tamrixcore::TesslateGivenPart(300, 300, false, true, {0, 1}, {0, 1}))
      << "beyond 16-bit indices";
}

// ---------------------------------------------------------------- the behaviour

class FaceLiquify : public ::testing::Test {
 protected:
  // Builds a host with a render, a camera and a recognition component, and only then ties the
  // behaviour to it through "Node" and wakes it. No update has run yet, so a test can still add
  // lenses, faces or a picture before the behaviour initialises.
  void SetUp() override {
    auto& engine = runtime::Current().Get<tamrixcore::Engine>();
    scene = engine.GetSceneManager().CreateScene("liquify");
    host = Child(scene->GetRootNode(), "host");
    host->CreateComponent(tamrixcore::CT_TRANSFORM);
    render =
        std::static_pointer_cast<tamrixcore::RenderComponent>(host->CreateComponent(tamrixcore::CT_RENDER));
    camera =
        std::static_pointer_cast<tamrixcore::CameraComponent>(host->CreateComponent(tamrixcore::CT_CAMERA));
    camera->FixedResolution({kW, kH});
    recognition = std::static_pointer_cast<vision::RecognitionComponent>(
        host->CreateComponent(vision::CT_CV_RECOGNITION));
    editor = FaceEditor::Make(glimmora::testing::Classes());
    editor->rawset("Node", value::Value(host));
    editor->Awake();
  }
  // The editor flag is global and one test turns it on, so it is cleared here; otherwise the tests
  // that follow would run as if inside the editor.
  void TearDown() override {
    core::SetFlag(core::kEditorFlag, value::Value());
    runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(scene);
  }

  NodePtr Child(const NodePtr& parent, const std::string& name) {
    NodePtr node = scene->CreateNode(tamrixcore::CT_NODE);
    node->SetName(name);
    parent->AttachNode(node);
    return node;
  }
  // A lens is a child node of the host that carries the component. The index names the lens's
  // uniform slot, and its mirror uses the slot six higher.
  std::shared_ptr<FaceLiquifyComponent> Lens(const std::string& name, int index, const std::string& mode) {
    auto lens = std::static_pointer_cast<FaceLiquifyComponent>(
        Child(host, name)->CreateComponent(tamrixcore::CT_FACELIQUIFY));
    lens->Index = index;
    lens->CoorMode = mode;
    return lens;
  }
  // Faces as the recognition gives them: the human template's landmarks at half size, moved.
  void Faces(const std::vector<glm::dvec2>& offsets) {
    value::Values faces;
    for (const glm::dvec2& offset : offsets) {
      value::TablePtr entry = value::Table::Make();
      // Keys count from 1 and alternate x and y: landmark k sits at 2k + 1 and 2k + 2. Landmark 0
      // takes keys 1 and 2, landmark 105 takes 211 and 212.
      for (std::size_t k = 0; k < 106; ++k) {
        const glm::dvec2 p = HumanSubject().landmarks[k] * 0.5 + offset;
        entry->rawset(value::Int(static_cast<std::int64_t>(2 * k + 1)), value::Num(p.x));
        entry->rawset(value::Int(static_cast<std::int64_t>(2 * k + 2)), value::Num(p.y));
      }
      // Fills the ten numbers after the landmarks with zeros. The roll is then 0, so the stretches
      // in these tests equal the lens intensities.
      for (std::int64_t n = 213; n <= 222; ++n) entry->rawset(value::Int(n), value::Num(0.0));
      faces.push_back(value::Value(entry));
    }
    value::TablePtr results = value::Table::Make();
    // Faces are one list inside the result table, stored under the recognition's own key for
    // faces. An update reads whatever was set last, so calling this again replaces all faces.
    results->rawset(value::Int(vision::RecognitionComponent::cvFace),
                    value::Value(value::Table::List(faces)));
    recognition->SetResult(value::Value(results));
  }
  // The face's landmark k in the view's pixels, and in relative view coordinates.
  static glm::dvec2 Landmark(const glm::dvec2& offset, int k) {
    return HumanSubject().landmarks[static_cast<std::size_t>(k)] * 0.5 + offset;
  }
  // Maps pixels to the range -1 to 1 with y pointing up. In the 360 by 640 view, pixel (0, 0)
  // becomes (-1, 1), the centre (180, 320) becomes (0, 0) and (360, 640) becomes (1, -1).
  static glm::dvec2 Relative(const glm::dvec2& p) {
    return {(p.x - kW / 2) / (kW / 2), (kH / 2 - p.y) / (kH / 2)};
  }
  // Reads back what the behaviour wrote to the render component for one slot. A parameter that was
  // never written comes back absent, which lets a test tell "not written" from "written as zero".
  value::Value Parameter(const char* prefix, int slot) const {
    const std::string& name = LensParameterName(prefix, slot);
    const int id = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().GetParameterSlot(name);
    return render->GetParameter(id);
  }
  // A missing or differently typed parameter gives (-999, -999), a value that no test expects, so
  // the comparison fails instead of dereferencing null.
  glm::dvec2 V2(const char* prefix, int slot) const {
    const value::Value held = Parameter(prefix, slot);
    const maths::vector2* v = held.as<maths::vector2>();
    return v ? glm::dvec2(v->x, v->y) : glm::dvec2(-999.0);
  }
  // The first update initialises the behaviour and writes no lens, so a test that needs lens
  // values from a fresh behaviour asks for two.
  void Update(int frames = 1) {
    for (int i = 0; i < frames; ++i) editor->Update(1.0 / 30);
  }

  tamrixcore::ScenePtr scene;
  NodePtr host;
  std::shared_ptr<tamrixcore::RenderComponent> render;
  std::shared_ptr<tamrixcore::CameraComponent> camera;
  std::shared_ptr<vision::RecognitionComponent> recognition;
  std::shared_ptr<FaceEditor> editor;
};

void ExpectNear(const glm::dvec2& a, const glm::dvec2& b, double tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
}

TEST_F(FaceLiquify, TheFirstUpdateBuildsTheGridMaterialAndPictureAndWritesNoLens) {
  // The resolution is fixed first because the grid's rows and the first aspect ratio come from it.
  // 1080 by 1920 gives the 60 by 106 cells checked below.
  ASSERT_TRUE(runtime::Current().Get<tamrixcore::Engine>().GetFramework().SetResolution({1080, 1920}));
  auto lens = Lens("cartesian", 2, "cartesian");
  LogCapture log;
  Update();
  EXPECT_TRUE(editor->inited());
  EXPECT_TRUE(log.Contains("face editor On start is executed!"));
  EXPECT_TRUE(log.Contains("face editor script initialized!"));
  EXPECT_EQ(editor->rendercomponent(), render);
  EXPECT_EQ(editor->cameracomponent(), camera);
  ASSERT_TRUE(render->GetVertexStream());
  EXPECT_EQ(render->GetVertexStream()->GetVertexCount(), 61u * 107u);
  EXPECT_EQ(render->GetIndexStream()->GetIndicesCount(), 38160u);
  const tamrixcore::MaterialPtr material = render->GetMaterial(1);
  ASSERT_TRUE(material);
  EXPECT_TRUE(material->MatchesPath(kLiquifyMaterial));
  EXPECT_EQ(material->GetShaderPath(), kLiquifyShader);
  EXPECT_EQ(editor->GetTexture(), "DEVICE_CAPTURE") << "an empty Texture is the camera frame";
  ASSERT_TRUE(editor->Picture());
  EXPECT_FALSE(editor->PictureTarget());
  // An absent parameter, not a zero one: the initialising update leaves the lens slots untouched
  // although a lens child already exists.
  EXPECT_TRUE(Parameter("UNIFORM_RADIUS", 2).isAbsent()) << "no lens in the first update";
  auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
  const value::Value zoom = render->GetParameter(materials.GetParameterSlot("UNIFORM_ZOOMSCALE"));
  ASSERT_TRUE(zoom.as<maths::Matrix33>());
  EXPECT_EQ(*zoom.as<maths::Matrix33>(), maths::Matrix33(4, 0, 0, 0, 4, 0, 0, 0, 0));
  EXPECT_NEAR(*render->GetParameter(materials.GetParameterSlot("UNIFORM_ASPECTRATIO")).asNumber(),
              1920.0 / 1080, 1e-6);
  // Drops the lines of the first update, so the checks that follow see only what the second one
  // logs.
  log.Clear();
  Update();
  EXPECT_TRUE(log.Contains("on updating"));
  EXPECT_TRUE(log.Contains("HAVE HUMAN RECOG COM"));
  EXPECT_FALSE(log.Contains("HAVE CAT RECOG COM"));
  EXPECT_TRUE(log.Contains("LENS NUM: 1"));
  EXPECT_NEAR(*render->GetParameter(materials.GetParameterSlot("UNIFORM_ASPECTRATIO")).asNumber(), kH / kW,
              1e-6)
      << "then the camera's";
}

TEST_F(FaceLiquify, ACartesianLensAndItsMirror) {
  auto lens = Lens("cartesian", 3, "cartesian");
  lens->CartesianCoor = {0.2f, 0.3f};
  lens->CoefX = 0.4;
  lens->CoefY = 0.6;
  lens->IntensityX = 1.3;
  lens->IntensityY = 0.7;
  lens->IsMirror = true;
  Update(2);
  // The lens's y is negated on its way to the uniform: (0.2, 0.3) arrives as (0.2, -0.3). The
  // mirror then turns the sign of x as well.
  ExpectNear(V2("UNIFORM_POINT", 3), {0.2, -0.3}, 1e-6, "slot n");
  // The mirror of slot 3 is slot 3 + 6 = 9. With at most six lenses the indices 0 to 5 and their
  // mirrors 6 to 11 never meet.
  ExpectNear(V2("UNIFORM_POINT", 9), {-0.2, -0.3}, 1e-6, "slot n + 6");
  ExpectNear(V2("UNIFORM_RADIUS_RATIO", 3), {0.2, 0.3}, 1e-6, "a > 1: (CoefX / 2, CoefY / 2)");
  ExpectNear(V2("UNIFORM_FACEDIR_X", 9), {1, 0}, 0, "direction");
  ExpectNear(V2("UNIFORM_RADIUS", 9), {1, 0}, 0, "radius");
  // No face is involved in this mode, so there is no roll and the intensities arrive unchanged,
  // for the lens and for its mirror.
  EXPECT_NEAR(*Parameter("UNIFORM_SCALERATIOX", 9).asNumber(), 1.3, 1e-12);
  EXPECT_NEAR(*Parameter("UNIFORM_SCALERATIOY", 3).asNumber(), 0.7, 1e-12);
  // A wide view (a < 1): the ratio times a; without the mirror slot m is not written.
  camera->FixedResolution({640, 360});
  lens->IsMirror = false;
  lens->CartesianCoor = {-0.5f, 0.1f};
  Update();
  // With a = 360 / 640 = 0.5625 the halves are multiplied by a: 0.4 gives 0.1125 and 0.6 gives
  // 0.16875. Above 1 the same coefficients gave 0.2 and 0.3.
  ExpectNear(V2("UNIFORM_RADIUS_RATIO", 3), {0.4 * 360 / 640 / 2, 0.6 * 360 / 640 / 2}, 1e-6, "times a");
  // The new coordinates would mirror to (0.5, -0.1). Finding the old (-0.2, -0.3) shows that the
  // slot was left alone and not written again.
  ExpectNear(V2("UNIFORM_POINT", 9), {-0.2, -0.3}, 1e-6, "slot m keeps what it had");
  // An inactive child switches both slots off.
  lens->GetHostNode()->SetActive(false);
  Update();
  ExpectNear(V2("UNIFORM_RADIUS", 3), {0, 0}, 0, "off");
  // Slot 9 goes off as well, although the mirror flag is already false. Switching off an inactive
  // child does not look at that flag, so a mirror left from an earlier frame cannot linger.
  ExpectNear(V2("UNIFORM_RADIUS", 9), {0, 0}, 0, "off");
}

TEST_F(FaceLiquify, FaceLensesFollowTheFaceAndTheirMirrors) {
  const glm::dvec2 face(40, 120);
  // The faces are set before the first update, and the second update is the one that places the
  // lenses. Three lenses in slots 0, 1 and 2 use slots 6, 7 and 8 for their mirrors.
  Faces({face});
  auto plane = Lens("plane", 0, "plane");
  plane->PlaneCoef = {-0.5f, 0.2f};
  plane->IsMirror = true;
  plane->Radius = 0.8;
  plane->IntensityX = plane->IntensityY = 1.3;
  auto triangle = Lens("triangle", 1, "triangle");
  triangle->CurrentTriangle = {52.0f, 55.0f, 74.0f};
  triangle->BaryCoef = {0.5f, 0.3f, 0.2f};
  triangle->IsMirror = true;
  auto single = Lens("single", 2, "triangle");
  single->CurrentTriangle = {16.0f, 15.0f, 17.0f};
  single->BaryCoef = {1.0f, 0.0f, 0.0f};
  Update(2);
  EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), "human") << "the first lens child's FaceType 0";
  // Plane: from the template's geometry on the view's pixels.
  const glm::dvec2 left = Landmark(face, 74), right = Landmark(face, 77), between = Landmark(face, 43),
                   nose = Landmark(face, 45);
  // The expected point is worked out again here from the landmarks in pixels, with y pointing
  // down. Relative turns it into view coordinates only at the end, because the right angle between
  // the axes holds in pixels.
  const glm::dvec2 dx = right - left, n = glm::dvec2(-dx.y, dx.x) / glm::length(dx);
  const glm::dvec2 dy = glm::dot((between - nose) * 2.6, n) * n;
  // The coefficients (-0.5, 0.2) become half an eye distance to one side and a fifth of the second
  // axis. The mirror changes just the first sign, as the geometry test on plane coordinates
  // checks.
  ExpectNear(V2("UNIFORM_POINT", 0), Relative(between - 0.5 * dx + 0.2 * dy), 1e-5, "plane lens");
  ExpectNear(V2("UNIFORM_POINT", 6), Relative(between + 0.5 * dx + 0.2 * dy), 1e-5, "its mirror (-c1, c2)");
  ExpectNear(V2("UNIFORM_RADIUS", 0), {0.8, 0}, 1e-6, "(Radius, 0)");
  ExpectNear(V2("UNIFORM_RADIUS", 6), {0.8, 0}, 1e-6, "the mirror's too");
  // Triangle (a, b, c) with (w1, w2, w3); its mirror (M(c), M(b), M(a)) with (w3, w2, w1).
  const glm::dvec2 t = 0.5 * Landmark(face, 52) + 0.3 * Landmark(face, 55) + 0.2 * Landmark(face, 74);
  // Landmarks 77, 58 and 61 are the mirrors of 74, 55 and 52. The weights are reversed with them,
  // so 0.5 stays with the image of landmark 52.
  const glm::dvec2 mt = 0.2 * Landmark(face, 77) + 0.3 * Landmark(face, 58) + 0.5 * Landmark(face, 61);
  ExpectNear(V2("UNIFORM_POINT", 1), Relative(t), 1e-5, "triangle lens");
  ExpectNear(V2("UNIFORM_POINT", 7), Relative(mt), 1e-5, "mirrored triangle");
  ExpectNear(V2("UNIFORM_POINT", 2), Relative(Landmark(face, 16)), 1e-5,
             "weights (1, 0, 0): its first landmark");
  // Unlike a cartesian lens, a face lens without a mirror does write its mirror slot, with radius
  // 0.
  ExpectNear(V2("UNIFORM_RADIUS", 8), {0, 0}, 0, "no mirror: slot m off");
  const glm::dvec2 direction = V2("UNIFORM_FACEDIR_X", 1);
  ExpectNear(direction, glm::normalize(glm::dvec2(dx.x, -dx.y)), 1e-5, "the eye axis, y negated");
}

TEST_F(FaceLiquify, ALensOnAFaceNotSeenIsOffFarAwayAndComesBack) {
  auto lens = Lens("third", 4, "triangle");
  // Face indices count from 0, so 2 means the third face and two recognised faces are not enough.
  lens->FaceIndex = 2;
  lens->CurrentTriangle = {16.0f, 15.0f, 17.0f};
  lens->BaryCoef = {1.0f, 0.0f, 0.0f};
  lens->IsMirror = true;
  Faces({{0, 0}, {100, 0}});
  Update(2);
  // The view reaches from -1 to 1, so (200, 200) lies far outside it. The lens is off twice over,
  // by its place and by its radius of 0.
  ExpectNear(V2("UNIFORM_POINT", 4), {200, 200}, 0, "two faces: off at (200, 200)");
  ExpectNear(V2("UNIFORM_POINT", 10), {200, 200}, 0, "its mirror too");
  ExpectNear(V2("UNIFORM_RADIUS", 4), {0, 0}, 0, "off");
  Faces({{0, 0}, {100, 0}, {60, 300}});
  Update();
  // Nothing is remembered from the frames in which the face was missing: the next update that
  // finds it places the lens and restores its radius.
  ExpectNear(V2("UNIFORM_POINT", 4), Relative(Landmark({60, 300}, 16)), 1e-5, "a third face: back");
  ExpectNear(V2("UNIFORM_RADIUS", 4), {1, 0}, 1e-6, "on");
  Faces({{0, 0}, {100, 0}, {60, 300}, {10, 10}});
  Update();
  // Three faces are the limit. The fourth must not move a lens that is tied to the third.
  ExpectNear(V2("UNIFORM_POINT", 4), Relative(Landmark({60, 300}, 16)), 1e-5, "a fourth face is ignored");
}

TEST_F(FaceLiquify, WithoutTheSubjectsComponentFaceLensesGoOffAndLaterChildrenKeepTheirValues) {
  Faces({{0, 0}});
  auto first = Lens("first", 0, "plane");
  auto later = Lens("later", 1, "plane");
  later->PlaneCoef = {0.3f, 0.0f};
  Update(2);
  // Kept to compare with the next frame, in which this slot must hold exactly the same numbers.
  const glm::dvec2 before = V2("UNIFORM_POINT", 1);
  ExpectNear(V2("UNIFORM_RADIUS", 1), {1, 0}, 1e-6, "on with the face");
  host->DeleteComponent(vision::CT_CV_RECOGNITION);
  LogCapture log;
  Update();
  // The first face lens that finds no recognition component switches off its own two slots, and
  // the update goes no further through the children. That is why the next lens, in slot 1, still
  // shows the values of the frame before.
  ExpectNear(V2("UNIFORM_RADIUS", 0), {0, 0}, 0, "the first face lens is off");
  ExpectNear(V2("UNIFORM_RADIUS", 6), {0, 0}, 0, "and its mirror slot");
  ExpectNear(V2("UNIFORM_RADIUS", 1), {1, 0}, 1e-6, "a later child keeps last frame's values");
  ExpectNear(V2("UNIFORM_POINT", 1), before, 0, "a later child keeps last frame's values");
  EXPECT_FALSE(log.Contains("HAVE HUMAN RECOG COM"));
  // Coincident eyes switch that lens off for the frame.
  recognition = std::static_pointer_cast<vision::RecognitionComponent>(
      host->CreateComponent(vision::CT_CV_RECOGNITION));
  Faces({{0, 0}});
  // Reaches into the result that the component holds and changes the first face in place, so no
  // new result has to be set.
  value::TablePtr face =
      recognition->GetResult().tablePointer()->rawget(value::Int(1)).asTable()->at(1).asTable();
  // Gives landmark 77 the place of landmark 74, x at key 155 and y at key 156. The eye vector
  // becomes zero and the lens geometry has no answer.
  face->rawset(value::Int(2 * 77 + 1), face->at(2 * 74 + 1));
  face->rawset(value::Int(2 * 77 + 2), face->at(2 * 74 + 2));
  Update();
  ExpectNear(V2("UNIFORM_RADIUS", 0), {0, 0}, 0, "eyes in one place: off");
  // Both lenses follow the same face, so both go off. The second being off also shows that this
  // case, unlike the missing component, does not end the pass through the children.
  ExpectNear(V2("UNIFORM_RADIUS", 1), {0, 0}, 0, "off");
}

TEST_F(FaceLiquify, OneSubjectSharedByEveryFaceEditorAndTheEditorsSetter) {
  auto cat = std::static_pointer_cast<vision::CatFaceComponent>(host->CreateComponent(vision::CT_CV_CATFACE));
  auto lens = Lens("cat lens", 0, "plane");
  lens->FaceType = 1;
  Update(2);
  // The subject is asked from the runtime and not from a behaviour, since all face editors share
  // it. FaceType 1 of the first lens child selects "cat" and 0 selects "human".
  EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), "cat");
  // A second behaviour whose first lens child has neither 0 nor 1 sees what the first left.
  NodePtr other = Child(scene->GetRootNode(), "other");
  other->CreateComponent(tamrixcore::CT_RENDER);
  auto odd = std::static_pointer_cast<FaceLiquifyComponent>(
      Child(other, "odd")->CreateComponent(tamrixcore::CT_FACELIQUIFY));
  // Neither 0 nor 1, so this lens child chooses no subject and the shared one must stay as it was.
  odd->FaceType = 5;
  auto second = FaceEditor::Make(glimmora::testing::Classes());
  // The second behaviour is made while the subject is already "cat" and before the first one
  // switches to "human". Its construction can therefore not disturb the checks that follow.
  EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), "cat") << "a construction sets \"cat\"";
  lens->FaceType = 0;
  Update();
  EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), "human");
  second->rawset("Node", value::Value(other));
  second->Awake();
  second->Update(1.0 / 30);
  second->Update(1.0 / 30);
  // Both updates of the second behaviour have run, the initialising one and the one that looks at
  // its lenses, and the shared subject is still what the first behaviour set.
  EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), "human") << "the other's first lens child left it";
  // Outside the editor the member's setter changes nothing.
  core::SetScriptValue(value::Value(std::static_pointer_cast<value::Table>(editor)), "Subject",
                       value::Value("cat"));
  EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), "human");
  // Goes through the member's setter as a script would. Without the editor flag neither the
  // subject nor the panel's count of changes may move.
  EXPECT_EQ(runtime::Current().Get<editor::FaceLiquifyManager>().subjectChanges, 0);

  // In the editor it feeds the panel.
  auto& manager = runtime::Current().Get<editor::FaceLiquifyManager>();
  NodePtr preview = Child(scene->GetRootNode(), "preview");
  manager.render =
      std::static_pointer_cast<tamrixcore::RenderComponent>(preview->CreateComponent(tamrixcore::CT_RENDER));
  // The panel needs a render component with a material of its own before the subject changes,
  // because the setter gives the grid and the remap to the one and the picture to the other.
  auto previewMaterial = std::make_shared<tamrixcore::MaterialEntity>();
  previewMaterial->PushMetadata(
      std::make_shared<tamrixcore::PathMetadata>("comm:documents/material/imageblit_forward.material"));
  previewMaterial->CreateResource();
  manager.render->ChangeMaterial(previewMaterial, 1);
  core::SetFlag(core::kEditorFlag, value::Bool(true));
  // What the panel must receive for a subject: the sizes of its lists, the size of its picture,
  // the cells of the preview grid and the remap numbers.
  struct Case {
    const char* subject;
    std::size_t landmarks, triangles;
    maths::vector2 size;
    int columns, rows;
    maths::vector4 remap;
  };
  for (const Case& c : {Case{"human", 106, 139, {400, 600}, 50, 75, {5.0f, 3.333f, 0.5f, 0.4f}},
                        Case{"cat", 32, 48, {506, 512}, 50, 64, {3.906f, 3.086f, 0.5f, 0.41f}}}) {
    SCOPED_TRACE(c.subject);
    // Taken before the call, so the check below asks for exactly one more change, whatever the
    // earlier subject did to the count.
    const int changes = manager.subjectChanges;
    editor->SetFaceType(value::Value(c.subject));
    EXPECT_EQ(FaceEditor::GetFaceType(runtime::Current()), c.subject);
    EXPECT_EQ(manager.lens_type, c.subject);
    EXPECT_EQ(manager.landmarks.size(), c.landmarks);
    EXPECT_EQ(manager.triangles.size(), c.triangles);
    EXPECT_EQ(manager.point_mirror.size(), c.landmarks);
    EXPECT_EQ(manager.image_size, c.size);
    ASSERT_EQ(manager.default_landmarks.size(), c.landmarks);
    // The default landmarks are the landmarks divided by the picture's size. For the cat, (251,
    // 66) over (506, 512) gives about (0.496, 0.129).
    EXPECT_EQ(manager.default_landmarks[0], manager.landmarks[0] / c.size);
    EXPECT_EQ(manager.subjectChanges, changes + 1);
    EXPECT_EQ(manager.previewGrid, (std::array<int, 2>{c.columns, c.rows}));
    // A grid has one more vertex than cells in each direction: 51 * 76 = 3876 for the human and 51
    // * 65 = 3315 for the cat.
    EXPECT_EQ(manager.render->GetVertexStream()->GetVertexCount(),
              static_cast<std::size_t>((c.columns + 1) * (c.rows + 1)));
    auto& materials = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem();
    const value::Value remap = manager.render->GetParameter(materials.GetParameterSlot("IMAGE_REMAP_PARAMS"));
    ASSERT_TRUE(remap.as<maths::vector4>());
    EXPECT_EQ(*remap.as<maths::vector4>(), c.remap);
    // Read from the material itself, while the remap above is read from the render component.
    const value::Value picture = previewMaterial->GetParameter(materials.GetParameterSlot("TEXTURE_DIFFUSE"));
    EXPECT_TRUE(picture.asHandleOf<tamrixcore::TextureEntity>()) << "the standard picture";
  }
  (void)cat;
}

TEST_F(FaceLiquify, ThePictureRule) {
  glimmora::testing::TempDir dir;
  // The one real render target description in this test. Names that resolve to it must bind a
  // target; the other .fbo names below must not.
  dir.Write("target.fbo", R"({"size": [64, 32], "color": ["PF_R8G8B8A8"]})");
  auto& files = runtime::Current().Get<corelib::IFileSystem>();
  files.SetResourcePath(dir.path().string());
  struct Case {
    // The name under test and what it must lead to: a render target, a plain texture, or neither.
    // When neither is bound, an error that holds the name as it was given is expected.
    const char* text;
    bool target, texture;
    const char* logged;  // a logged error holding this, or none
  };
  const std::vector<Case> cases = {
      {"target.fbo", true, false, nullptr},
      {"ress:target.fbo", true, false, nullptr},
      {".fbo", false, true, nullptr},  // a texture name
      {"PHOTO_UPLOAD1", false, true, nullptr},
      {"missing.fbo", false, false, "missing.fbo"},
      {"../outside.fbo", false, false, "../outside.fbo"},
      {"/etc/target.fbo", false, false, "/etc/target.fbo"},
      {"ress:../target.fbo", false, false, "ress:../target.fbo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Runs the fixture's own steps again to give each case a new scene and a behaviour that has
    // not initialised. The calls stay paired, so the scene left by the last case is deleted by the
    // normal TearDown.
    TearDown();
    SetUp();
    files.SetResourcePath(dir.path().string());
    auto lens = Lens("cartesian", 0, "cartesian");
    editor->SetTexture(value::Value(c.text));  // before the first update: bound by Init
    // Before the first update the name is just kept. Nothing is bound until initialisation, which
    // is when the render component becomes known.
    EXPECT_FALSE(editor->Picture());
    LogCapture log;
    Update(2);
    // The name reads back as it was given, even when nothing could be bound for it.
    EXPECT_EQ(editor->GetTexture(), c.text);
    EXPECT_EQ(editor->PictureTarget() != nullptr, c.target);
    // A target has a picture as well, so a plain texture is recognised as a picture without a
    // target.
    EXPECT_EQ(editor->Picture() != nullptr && !editor->PictureTarget(), c.texture);
    if (c.logged) {
      bool found = false;
      for (const auto& line : log.Lines())
        found = found ||
                (line.level == corelib::LogLevel::Error && line.text.find(c.logged) != std::string::npos);
      EXPECT_TRUE(found) << "logged with its path";
    }
    // A name that cannot be bound must not stop initialisation: the full 38160 indices are there,
    // and the check after this one shows that the lens pass runs too.
    EXPECT_EQ(render->GetIndexStream()->GetIndicesCount(), 6u * 60u * 106u) << "the grid is still drawn";
    ExpectNear(V2("UNIFORM_RADIUS", 0), {1, 0}, 0, "the lens update still runs");
  }
  // Set once the render is known: bound at once.
  editor->SetTexture(value::Value("target.fbo"));
  // Checked without another update: after initialisation the setter binds the picture itself. The
  // behaviour is the one left by the last case, whose name had failed, so a failed name does not
  // block a later one.
  EXPECT_TRUE(editor->PictureTarget());
  // The file system is shared by the runtime, so the path is reset to keep later tests from
  // resolving names in this test's directory.
  files.SetResourcePath("");
}

TEST_F(FaceLiquify, TheLensComponentAndTheBehaviourInABundle) {
  // The members are given distinct values, so one that was dropped or swapped with another on the
  // way through the bundle shows up after loading.
  auto lens = Lens("stored", 5, "triangle");
  lens->FaceType = 1;
  lens->IsMirror = true;
  lens->FaceIndex = 2;
  lens->CoefX = 0.25;
  lens->IntensityY = 0.75;
  lens->Radius = 0.5;
  lens->CartesianCoor = {0.1f, -0.2f};
  lens->CurrentTriangle = {3.0f, 4.0f, 5.0f};
  lens->BaryCoef = {0.2f, 0.3f, 0.5f};
  lens->PlaneCoef = {-0.4f, 0.6f};
  editor->SetTexture(value::Value("PHOTO_UPLOAD1"));
  auto script =
      std::static_pointer_cast<tamrixcore::ScriptComponent>(host->CreateComponent(tamrixcore::CT_SCRIPT));
  // The behaviour is stored as an instance of a script component under its path. The same path is
  // the key by which the loaded copy is found again.
  script->AddInstance(kFaceEditorPath, value::Value(std::static_pointer_cast<value::Table>(editor)));
  // The whole scene goes into a table in memory and is read back as a second scene, with no file
  // in between. The fixture's own scene stays as it is.
  value::TablePtr memory =
      runtime::Current().Get<core::bundle::BundleSystem>().SerializeToMemoryTable(value::Value(scene));
  auto result = runtime::Current().Get<bundle_loading::BundleLoader>().DeserializeFromMemoryTable(
      memory, core::bundle::DeserializeMode::Scene);
  ASSERT_TRUE(result.ok());
  auto loaded = result.scene.asHandleOf<tamrixcore::Scene>();
  ASSERT_TRUE(loaded);
  std::shared_ptr<FaceLiquifyComponent> read;
  std::shared_ptr<FaceEditor> readEditor;
  // Walks the whole loaded tree, because the lens sits on a child and the script on its parent.
  // Each is looked up by component type and not by node name.
  for (const NodePtr& n : loaded->GetRootNode()->Subtree()) {
    if (auto c = n->GetComponentAs<FaceLiquifyComponent>(tamrixcore::CT_FACELIQUIFY)) read = c;
    if (auto s = n->GetComponentAs<tamrixcore::ScriptComponent>(tamrixcore::CT_SCRIPT))
      readEditor = std::dynamic_pointer_cast<FaceEditor>(s->Instances()->rawget(kFaceEditorPath).asTable());
  }
  ASSERT_TRUE(read);
  EXPECT_EQ(read->FaceType, 1);
  EXPECT_EQ(read->CoorMode, "triangle");
  EXPECT_EQ(read->Index, 5);
  EXPECT_TRUE(read->IsMirror);
  EXPECT_EQ(read->FaceIndex, 2);
  // These numbers are exact in binary, so plain equality is enough. The vector members are
  // compared with the same float literals they were set from.
  EXPECT_EQ(read->CoefX, 0.25);
  EXPECT_EQ(read->IntensityY, 0.75);
  EXPECT_EQ(read->Radius, 0.5);
  EXPECT_EQ(read->CartesianCoor, maths::vector2(0.1f, -0.2f));
  EXPECT_EQ(read->CurrentTriangle, maths::vector3(3, 4, 5));
  EXPECT_EQ(read->BaryCoef, maths::vector3(0.2f, 0.3f, 0.5f));
  EXPECT_EQ(read->PlaneCoef, maths::vector2(-0.4f, 0.6f));
  // The cast succeeds only if loading made a real FaceEditor. A plain table with the same fields
  // would leave the pointer null.
  ASSERT_TRUE(readEditor) << "made from its file";
  EXPECT_EQ(readEditor->GetTexture(), "PHOTO_UPLOAD1");
  // The loaded scene is a separate one that TearDown knows nothing about, so it has to be deleted
  // here.
  runtime::Current().Get<tamrixcore::Engine>().GetSceneManager().DeleteScene(loaded);
}

}  // namespace
}  // namespace glimmora::behaviors::tressel3
