// The contact lens made from its behaviour file on a patch node: the patch moved in place onto the
// chosen eye of the chosen person, the fan, the visibility and the two uniforms, what it does without
// a result, without points or without that person, the detectors it switches, and the opacity group
// handing it the host's strength.
#include <gtest/gtest.h>

#include <cmath>

#include "beauty/cosmetic_alpha.h"
#include "beauty/lenses/cosmetic_contact_lenses.h"
#include "beauty/lenses/lens_patch.h"
#include "core/behavior/behavior_loader.h"
#include "core/members/member_register.h"
#include "detection/segment/facecnndetect.h"
#include "detection/segment/faceseg.h"
#include "detection_defined/defined.h"
#include "lens_fixture.h"
#include "platform/corelib/log.h"
#include "platform/tamrixcore/engine.h"
#include "platform/tamrixcore/script_component.h"
#include "runtime/runtime.h"
#include "testing/test_class.h"
#include "value/class_table.h"

namespace glimmora::beauty {
namespace {

using testing::FedDetector;
using testing::PositionOf;

constexpr std::int64_t kIris = detection_defined::detectType::IrisDetection;
constexpr std::int64_t kFace = detection_defined::detectType::Face;

// Point i (from 0) of a result: person i / 40, eye point i % 20 + 1, about a centre per eye.
maths::vector2 IrisPoint(std::size_t i) {
  // Integer division gives each block of twenty points its own centre, two blocks to a person.
  // Index 119 has eye = 5 and point = 20, so it is the centre (0.5, -0.2) itself.
  const float eye = static_cast<float>(i / 20);
  const int point = static_cast<int>(i % 20) + 1;
  const maths::vector2 centre{-0.5f + 0.2f * eye, 0.3f - 0.1f * eye};
  if (point == 20) return centre;
  // At 0.33 radians a step, point 18 sits at 5.94, short of a full turn, so no two outline points
  // coincide and a swapped vertex shows up.
  const float angle = 0.33f * point;
  return {centre.x + 0.05f * std::cos(angle), centre.y + 0.04f * std::sin(angle)};
}

// With zero points the answer still holds a present but empty list. The lens hides the patch for
// that, while a default KeypointAnswer leaves the patch as it was.
detection::KeypointAnswer Result(std::size_t points, float confidence = 1.0f) {
  detection::KeypointAnswer answer{detection::Points{}, detection::Confidences(points, confidence)};
  for (std::size_t i = 0; i < points; ++i) answer.points->push_back(IrisPoint(i));
  return answer;
}

// Gives -1 when the parameter is missing or is no vector1. No test expects -1, so a uniform that
// was never written fails the comparison.
float Uniform(const tamrixcore::RenderComponent& render, std::string_view name) {
  const int slot = runtime::Current().Get<tamrixcore::Engine>().GetMaterialSystem().FindParameterSlot(name);
  const value::Value parameter = render.GetParameter(slot);
  const auto* v = parameter.as<maths::vector1>();
  return v ? v->x : -1.0f;
}

class LensTest : public ::testing::Test {
 protected:
  // The flags and both detectors must be in place before Make, because the lens switches its
  // detector and registers its judge while it is being constructed.
  LensTest() {
    testing::SetPlatform({"_PLATFORM_WINDOWS"});
    Registry().RegisterSeg(kIris, iris);
    Registry().RegisterSeg(kFace, face);
  }
  static detection::faceseg& Registry() { return runtime::Current().Get<detection::faceseg>(); }
  // May be called several times in one test. Each call replaces the patch and the lens, so nothing
  // set on the earlier pair carries over.
  void Make(bool withRender = true, int vertices = 19) {
    patch = testing::MakePatchNode(withRender, vertices);
    lens = std::dynamic_pointer_cast<CosmeticContactLenses>(core::LoadBehavior(kCosmeticContactLensesPath));
    ASSERT_NE(lens, nullptr);
    // The node is handed over after construction and before the first Update, which looks for the
    // patch there.
    lens->rawset("Node", value::Value(patch.node));
  }
  bool Shown() const { return patch.render->IsRenderProperty(tamrixcore::RP_SHOW); }

  std::shared_ptr<FedDetector> iris = std::make_shared<FedDetector>(kIris);
  std::shared_ptr<FedDetector> face = std::make_shared<FedDetector>(kFace);
  testing::PatchNode patch;
  std::shared_ptr<CosmeticContactLenses> lens;
};

TEST_F(LensTest, ThePatchLiesOnTheChosenEyeScaledAboutItsCentre) {
  Make();
  // The stream is kept so that the test can tell an edit of the same object from a newly made one.
  const auto stream = patch.render->GetVertexStream();
  // Person 3 with Type 1 selects (3 - 1) * 40 + 20 = 100 as the first result index. Neither value
  // is a default, so ignoring either of them would pick another eye.
  lens->rawset("PeopleID", value::Int(3));
  lens->rawset("Type", value::Int(1));
  lens->rawset("RadiusScale", value::Num(1.5));
  iris->answer = Result(120);
  lens->Update(0.03);

  EXPECT_EQ(patch.render->GetVertexStream(), stream) << "moved in place";
  // The range counts vertices from 1 and includes both ends. The fixture has already taken the
  // range left by filling the stream, so what is seen here comes from Update alone.
  EXPECT_EQ(stream->DirtyRange(), (std::pair<std::int64_t, std::int64_t>{1, 19}));
  // The third person's right eye: result points 100 to 119.
  const maths::vector2 c = IrisPoint(119);
  // Indexed by eye point minus one. Point 1 drives vertex 0, points 2 to 17 drive vertices 3 to
  // 18, and point 18 closes the outline at vertex 1. Vertex 2 is kept for the centre.
  const int vertexOf[] = {0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 1};
  for (int point = 1; point <= 18; ++point) {
    const maths::vector2 p = IrisPoint(100 + point - 1);
    const maths::vector4 v = PositionOf(*patch.render, vertexOf[point - 1]);
    // For point 1 the offset from the centre is 0.05 * cos(0.33), about 0.0473. Scaled by 1.5 it
    // is 0.071, which puts the vertex at x = 0.571.
    EXPECT_NEAR(v.x, c.x + (p.x - c.x) * 1.5f, 1e-6) << point;
    EXPECT_NEAR(v.y, c.y + (p.y - c.y) * 1.5f, 1e-6) << point;
    EXPECT_EQ(v.z, 1.0f);
    EXPECT_EQ(v.w, 1.0f);
  }
  EXPECT_EQ(PositionOf(*patch.render, 2), maths::vector4(c.x, c.y, 1, 1));
  const auto* coords = stream->Find(tamrixcore::ATTRIBUTE_COORDNATE0);
  for (int v = 0; v < 19; ++v) EXPECT_FLOAT_EQ(coords->data[2 * v], v / 18.0f) << "coordinates stay";

  const auto& indices = patch.render->GetIndexStream()->Indices();
  // Eighteen triangles of three indices. The fixture gives the render component no index stream,
  // so this one was supplied by the lens.
  ASSERT_EQ(indices.size(), 54u);
  EXPECT_EQ(std::vector<std::uint32_t>(indices.begin(), indices.begin() + 3),
            (std::vector<std::uint32_t>{0, 3, 2}));
  EXPECT_EQ(std::vector<std::uint32_t>(indices.end() - 3, indices.end()),
            (std::vector<std::uint32_t>{1, 0, 2}));
  EXPECT_TRUE(Shown());
  // Neither BlendMode nor Opacity was set in this test, so these are the members' defaults on
  // their way to the material.
  EXPECT_FLOAT_EQ(Uniform(*patch.render, "BLEND_MODE"), 7.0f);
  EXPECT_FLOAT_EQ(Uniform(*patch.render, "BLEND_OPACITY"), 0.63f);
  EXPECT_EQ(iris->freshAsks, 0) << "outside the editor only the registry's run is read";
}

TEST_F(LensTest, ThePatchHidesForNoPointsNoSuchPersonOrAClosedEye) {
  struct Case {
    const char* what;
    std::size_t points;
    std::int64_t person;
    float confidence;
    bool shown;
    std::size_t invalidPerson;  // "Invalid PeopleID" lines over two frames
  };
  // A person counts only when all forty of their points are there. With 60 points, person 1 uses 0
  // to 39 and is shown, while person 2 would need 40 to 79 and is refused. The warning comes once
  // per frame, hence two over two updates. An empty list hides the patch without that warning.
  const Case cases[] = {
      {"two people, the third asked", 80, 3, 1.0f, false, 2},
      {"three people, the third asked", 120, 3, 1.0f, true, 0},
      {"one and a half people, the first", 60, 1, 1.0f, true, 0},
      {"one and a half people, the second", 60, 2, 1.0f, false, 2},
      {"no points", 0, 1, 1.0f, false, 0},
      {"every point unseen", 40, 1, 0.0f, false, 0},
  };
  for (const Case& c : cases) {
    // A new render component starts out shown, so a hidden patch at the end of a case is the work
    // of this lens and not left from the case before.
    Make();
    lens->rawset("PeopleID", value::Int(c.person));
    // A code other than the default 7, so that finding 4 in the material proves the uniforms were
    // written even though the patch is hidden.
    lens->rawset("BlendMode", value::Int(4));
    iris->answer = Result(c.points, c.confidence);
    corelib::LogCapture logs;
    lens->Update(0.03);
    lens->Update(0.03);
    EXPECT_EQ(Shown(), c.shown) << c.what;
    EXPECT_EQ(logs.Count("Invalid PeopleID"), c.invalidPerson) << c.what;
    if (c.invalidPerson) {
      EXPECT_TRUE(logs.Contains(corelib::LogLevel::Warning, "Invalid PeopleID"));
    }
    if (c.confidence == 0.0f) {
      EXPECT_FLOAT_EQ(Uniform(*patch.render, "BLEND_MODE"), 4.0f) << "the uniforms are set while hidden";
    }
  }
}

TEST_F(LensTest, WithoutAResultThePatchStaysAsItWas) {
  Make();
  // One good frame first moves the patch, so that the comparison below is made against a placed
  // patch and not the fixture's starting positions.
  iris->answer = Result(40);
  lens->Update(0.03);
  ASSERT_TRUE(Shown());
  const maths::vector4 before = PositionOf(*patch.render, 5);
  // Two ways to have no result: no answer at all, and an answer without a point list. Both must
  // take the same early way out, leaving vertices and visibility untouched.
  for (auto answer : {std::optional<detection::KeypointAnswer>{},
                      std::optional<detection::KeypointAnswer>{detection::KeypointAnswer{}}}) {
    iris->answer = answer;
    corelib::LogCapture logs;
    lens->Update(0.03);
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Info, "Iris detect result is null"));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(PositionOf(*patch.render, 5), before);
  }
}

TEST_F(LensTest, TheLensSwitchesTheIrisDetectorAndJudgesForIt) {
  Make();
  EXPECT_TRUE(iris->mark) << "switched on at construction";
  // Constructing one lens adds exactly one judge, and with IrisDetection at its default that judge
  // asks for the detector to run.
  ASSERT_EQ(iris->judges.size(), 1u);
  EXPECT_TRUE(iris->judges.AnyWantsRun());
  // The switch is a plain field that Update reads, so the detector's mark follows on the next
  // frame and not at the moment of the assignment.
  lens->rawset("IrisDetection", value::Bool(false));
  lens->Update(0.03);
  EXPECT_FALSE(iris->mark);
  lens->rawset("IrisDetection", value::Bool(true));
  // Set by hand, so that a lens which wrote the Face mark during Update would be noticed.
  face->mark = true;
  lens->Update(0.03);
  EXPECT_TRUE(iris->mark);
  EXPECT_TRUE(face->mark) << "outside the editor the lens leaves the Face detector alone";
  // Disable turns off both detectors, including Face, which Update had left alone on this
  // platform.
  lens->Disable();
  EXPECT_FALSE(iris->mark);
  EXPECT_FALSE(face->mark);
}

TEST_F(LensTest, InTheEditorTheLensBringsItsOwnIrisDetectorAndAsksItAtOnce) {
  // The editor flag has to be set before Make, since the lens decides at construction whether to
  // register a detector of its own.
  testing::SetPlatform({"_SELVOREDITOR", "_PLATFORM_WINDOWS"});
  Make();
  auto own = std::dynamic_pointer_cast<detection::facecnndetect>(Registry().Find(kIris));
  ASSERT_NE(own, nullptr) << "a new keypoint detector replaced the registered one";
  EXPECT_TRUE(own->GetSegmentMark());
  // Not initialised yet: every frame says so and the patch stays.
  corelib::LogCapture logs;
  lens->Update(0.03);
  lens->Update(0.03);
  EXPECT_EQ(logs.Count("Iris detect result is null"), 2u);
  EXPECT_TRUE(Shown());

  // Registering the fed detector again displaces the one the lens made. The next Update reaches
  // it, which shows that the lens looks the detector up in the registry and does not hold on to
  // its own.
  Registry().RegisterSeg(kIris, iris);
  iris->answer = Result(40);
  lens->rawset("FaceDetection", value::Bool(false));
  face->mark = true;
  lens->Update(0.03);
  // In the editor the lens calls the asking method that may run detection. The cached one, used on
  // the other platforms, must stay untouched.
  EXPECT_EQ(iris->freshAsks, 1);
  EXPECT_EQ(iris->cachedAsks, 0);
  EXPECT_FALSE(face->mark) << "the editor switches Face by FaceDetection";
}

TEST_F(LensTest, AStrengthGivenBeforeTheFirstUpdateReachesTheMaterial) {
  auto groupNode = render::GetDefaultScene()->CreateNode(tamrixcore::CT_NODE);
  RegisterCosmeticAlphaFile(runtime::Current().Get<value::ClassTable>());
  auto group = std::dynamic_pointer_cast<CosmeticAlpha>(core::LoadBehavior(kCosmeticAlphaPath));
  ASSERT_NE(group, nullptr);
  group->rawset("Node", value::Value(groupNode));
  Make();
  groupNode->AttachNode(patch.node);
  // The group reaches behaviours through the script components of the nodes below it. The lens was
  // loaded by hand, so it has to be added to such a component under its path before the strength
  // is passed down.
  std::static_pointer_cast<tamrixcore::ScriptComponent>(patch.node->CreateComponent(tamrixcore::CT_SCRIPT))
      ->AddInstance(kCosmeticContactLensesPath, value::Value(std::static_pointer_cast<value::Table>(lens)));
  // No Update has run yet, so the lens must keep the strength until it first writes the material:
  // 0.63 * 0.5 = 0.315.
  group->RecursiveNode(groupNode, 0.5);
  iris->answer = Result(40);
  lens->Update(0.03);
  EXPECT_FLOAT_EQ(Uniform(*patch.render, "BLEND_OPACITY"), 0.315f);
  // The same strength again must give the same product. Multiplying the already reduced opacity
  // would give 0.1575.
  group->RecursiveNode(groupNode, 0.5);
  lens->Update(0.03);
  EXPECT_FLOAT_EQ(Uniform(*patch.render, "BLEND_OPACITY"), 0.315f) << "strengths do not compound";
}

TEST_F(LensTest, APatchItCannotMoveIsLeftAlone) {
  // An empty stream and one a single vertex short. Both must be refused before any vertex is
  // written, as the lens writes positions for all 19.
  for (int vertices : {0, 18}) {
    Make(true, vertices);
    iris->answer = Result(40);
    corelib::LogCapture logs;
    lens->Update(0.03);
    EXPECT_TRUE(logs.Contains(corelib::LogLevel::Error, "19 vertices")) << vertices;
  }
  // Without a render component patch.render is null, so Shown cannot be asked here; the test only
  // requires that both calls return.
  Make(false);
  iris->answer = Result(40);
  lens->Update(0.03);  // no render component: nothing to do, nothing breaks
  lens->Disable();
}

TEST_F(LensTest, StoredChoicesThatAreNoChoiceKeepTheDefaults) {
  struct Case {
    const char* what;
    value::Value people, blendMode;
  };
  // Text, NaN and a number far beyond the range of a 64-bit integer must not be cast to a person
  // or a blend code. Each falls back to the default, as an absent value does.
  const Case cases[] = {
      {"not numbers", value::Value("Third"), value::Value("Add")},
      {"not finite", value::Num(std::nan("")), value::Num(1e300)},
      {"absent", value::Value(), value::Value()},
  };
  for (const Case& c : cases) {
    Make();
    lens->rawset("PeopleID", c.people);
    lens->rawset("BlendMode", c.blendMode);
    // Forty points hold one person only, so a shown patch can mean nothing but person 1.
    iris->answer = Result(40);
    lens->Update(0.03);
    EXPECT_TRUE(Shown()) << c.what << ": the first person";
    EXPECT_FLOAT_EQ(Uniform(*patch.render, "BLEND_MODE"), 7.0f) << c.what;
  }
}

TEST_F(LensTest, MembersAreRegisteredInOrderWithTheirDefaults) {
  Make();
  const value::TablePtr members =
      CosmeticContactLenses::Class(glimmora::testing::Classes())->rawget("__members").asTable();
  ASSERT_NE(members, nullptr);
  const char* names[] = {"FaceDetection", "IrisDetection", "UseVideoTexture", "Type",
                         "PeopleID",      "Opacity",       "RadiusScale",     "BlendMode"};
  // The lens's own eight members are the last in the list. Whatever was registered ahead of them
  // is skipped, so this test does not depend on how many there are.
  const std::size_t base = static_cast<std::size_t>(members->length()) - std::size(names);
  // The member list counts from 1, hence base + i + 1. An entry that is not a string is compared
  // as an empty one and fails with a readable message.
  for (std::size_t i = 0; i < std::size(names); ++i)
    EXPECT_EQ(members->at(static_cast<std::int64_t>(base + i + 1)).asString()
                  ? *members->at(static_cast<std::int64_t>(base + i + 1)).asString()
                  : "",
              names[i]);
  const value::Value self(std::static_pointer_cast<value::Table>(lens));
  EXPECT_EQ(core::GetScriptValue(self, "Opacity").asNumber(), 0.63);
  EXPECT_EQ(core::GetScriptValue(self, "BlendMode").asNumber(), 7);
  EXPECT_EQ(core::GetScriptValue(self, "PeopleID").asNumber(), 1);
  // Writing through the script interface must land in the same raw field that Update reads, with
  // no separate copy to fall out of step.
  EXPECT_TRUE(core::SetScriptValue(self, "RadiusScale", value::Num(0.8)));
  EXPECT_EQ(lens->rawget("RadiusScale").asNumber(), 0.8) << "a member lives in the behaviour's field";
}

}  // namespace
}  // namespace glimmora::beauty
